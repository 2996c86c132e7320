// The toothpaste ribbon, shown from the nozzle up to its cut-off: "_CutOff"
// 1 shows nothing, 0 all of it. The ribbon's texture x runs from 0 at the
// nozzle to 1 at its far end; its y across the ribbon shades it round.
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
uniform vec4 _Color;
out vec4 color;
void main() {
  if (uv.x >= 1.0 - _CutOff) discard;
  float round_shade = 0.78 + 0.22 * sin(uv.y * 3.14159265);
  color = vec4(tint.rgb * _Color.rgb * round_shade, tint.a * _Color.a);
}
#endif
