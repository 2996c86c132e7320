// The jelly button: a soft, glossy dome that wobbles when pressed. A ring
// runs out from the press ("_ImpactOrigin", relative to the button's centre
// "_ModelOrigin") and dies out over about a second ("_ControlTime", seconds
// since the press); the surface swells along its normal as the ring passes.
#ifdef VERTEX
uniform vec4 _ModelOrigin;
uniform vec4 _ImpactOrigin;
uniform float _ControlTime;
out vec3 v_n;
out vec3 v_w;
out vec4 v_tint;
out float v_wave;
void main() {
  vec3 rel = mat3(cg_MatrixM) * cg_Position;
  vec3 impact = _ImpactOrigin.xyz - _ModelOrigin.xyz;
  float d = length(rel - impact);
  float t = max(_ControlTime, 0.0);
  float fade = clamp(1.0 - t, 0.0, 1.0);
  float wave = sin(d * 9.0 - t * 22.0) * fade * fade * exp(-d * 0.9);
  vec3 pos = cg_Position + normalize(cg_Normal) * wave * 0.09;
  gl_Position = cg_MatrixMVP * vec4(pos, 1.0);
  v_n = transpose(inverse(mat3(cg_MatrixM))) * cg_Normal;
  v_w = (cg_MatrixM * vec4(pos, 1.0)).xyz;
  v_tint = cg_Color;
  v_wave = wave;
}
#endif

#ifdef FRAGMENT
in vec3 v_n;
in vec3 v_w;
in vec4 v_tint;
in float v_wave;
uniform vec4 _Color;
out vec4 color;
void main() {
  vec3 n = normalize(v_n);
  vec3 view = normalize(cg_CameraPosition - v_w);
  if (dot(n, view) < 0.0) n = -n;
  vec3 key = normalize(vec3(-0.4, 0.6, -0.7));
  float diffuse = max(dot(n, key), 0.0);
  float gloss = pow(max(dot(reflect(-key, n), view), 0.0), 24.0);
  float rim = pow(1.0 - max(dot(n, view), 0.0), 2.0);
  vec3 tint = _Color.rgb * v_tint.rgb;
  // The scene's lights, its own among them, warm the jelly.
  vec3 lit = vec3(0.0);
  for (int i = 0; i < cg_LightCount; ++i) {
    vec4 p = cg_LightPosition[i];
    vec3 l = normalize(p.xyz);
    float atten = 1.0;
    if (p.w > 0.5) {
      vec3 d = p.xyz - v_w;
      l = normalize(d);
      atten = clamp(1.0 - length(d) / cg_LightColor[i].a, 0.0, 1.0);
    }
    lit += cg_LightColor[i].rgb * max(dot(n, l), 0.0) * atten;
  }
  vec3 base = tint * (0.40 + 0.45 * diffuse + 0.35 * lit) + tint * rim * 0.35;
  base += vec3(0.08) * v_wave;
  color = vec4(base + vec3(gloss * 0.8), _Color.a * v_tint.a);
}
#endif
