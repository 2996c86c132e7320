// A full-screen pass: the camera's image with its colours inverted.
#ifdef VERTEX
out vec2 uv;
void main() {
  gl_Position = cg_MatrixMVP * vec4(cg_Position, 1.0);
  uv = cg_TexCoord;
}
#endif

#ifdef FRAGMENT
in vec2 uv;
out vec4 color;
void main() {
  vec4 c = texture(_MainTex, uv);
  color = vec4(1.0 - c.rgb, 1.0);
}
#endif
