// The stretch ball's look: each point takes its colour from the skin's
// "_MatCap" picture (a lit sphere seen head on), read where the surface's
// normal points as the camera sees it, so the lighting, highlight and rim
// painted into the picture follow the ball however it is pulled.
#ifdef VERTEX
out vec2 capUv;
void main() {
  gl_Position = cg_MatrixMVP * vec4(cg_Position, 1.0);
  mat3 normalToWorld = transpose(inverse(mat3(cg_MatrixM)));
  vec3 viewNormal = normalize(mat3(cg_MatrixV) * (normalToWorld * cg_Normal));
  // A little inside the picture's edge, so the rim never reads the border.
  capUv = viewNormal.xy * 0.48 + 0.5;
}
#endif

#ifdef FRAGMENT
in vec2 capUv;
uniform sampler2D _MatCap;
out vec4 fragColor;
void main() { fragColor = vec4(texture(_MatCap, capUv).rgb, 1.0); }
#endif
