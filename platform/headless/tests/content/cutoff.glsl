// A sprite shown up to a cut-off height: "_CutOff" 0 hides all of it, 1 shows
// all of it (the sprite's texture coordinates run 0 to 1 from its bottom).
#ifdef VERTEX
out vec2 uv;
out vec4 tint;
void main() {
  gl_Position = cg_MatrixMVP * vec4(cg_Position, 1.0);
  uv = cg_TexCoord;
  tint = cg_Color;
}
#endif

#ifdef FRAGMENT
in vec2 uv;
in vec4 tint;
uniform float _CutOff;
out vec4 color;
void main() {
  if (uv.y >= _CutOff) discard;
  color = texture(_MainTex, uv) * tint;
}
#endif
