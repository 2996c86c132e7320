// The toothpaste ribbon's shadow, shown as far as the ribbon: "_Cutoff" 1
// shows nothing, 0 all of it (texture x 0 at the nozzle, 1 at the far end).
// Its edges fade out.
#ifdef VERTEX
out vec2 uv;
void main() {
  gl_Position = cg_MatrixMVP * vec4(cg_Position, 1.0);
  uv = cg_TexCoord;
}
#endif

#ifdef FRAGMENT
in vec2 uv;
uniform float _Cutoff;
uniform vec4 _Color;
out vec4 color;
void main() {
  if (uv.x >= 1.0 - _Cutoff) discard;
  float soft = sin(uv.y * 3.14159265);
  color = vec4(_Color.rgb, _Color.a * soft);
}
#endif
