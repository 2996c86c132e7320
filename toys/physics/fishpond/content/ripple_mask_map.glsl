// The mask texture as it is, on the small quad that shows it.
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
void main() { color = vec4(texture(_MainTex, uv).rgb, 1.0); }
#endif
