// A matcap: the surface's colour is read from "_MatCap" at its normal as the
// camera sees it.
#ifdef VERTEX
out vec2 cap;
void main() {
  gl_Position = cg_MatrixMVP * vec4(cg_Position, 1.0);
  vec3 world = transpose(inverse(mat3(cg_MatrixM))) * cg_Normal;
  vec3 n = normalize(mat3(cg_MatrixV) * world);
  cap = n.xy * 0.49 + 0.5;
}
#endif

#ifdef FRAGMENT
in vec2 cap;
uniform sampler2D _MatCap;
out vec4 color;
void main() { color = vec4(texture(_MatCap, cap).rgb, 1.0); }
#endif
