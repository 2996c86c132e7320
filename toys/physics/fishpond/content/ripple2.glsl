// The second ripple: a train of waves from each release, travelling outward
// at _Velocity, as strong as the release's strength (which dies away).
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
uniform vec4 _Ripple1;
uniform vec4 _Ripple2;
uniform vec4 _Ripple3;
uniform float _Spread;
uniform float _Frequence;
uniform float _Velocity;
#ifdef SR_MASK
uniform sampler2D _MaskTex;
#endif

vec2 Waves(vec4 r, vec2 aspect, inout float light) {
  vec2 d = (uv - r.xy) * aspect;
  float dist = length(d);
  if (dist < 0.0001 || r.w <= 0.0) return vec2(0.0);
  float front = r.z * _Velocity / max(_Frequence, 0.001) * 1.5;
  float ahead = smoothstep(front, front - 0.05, dist);
  float fall = exp(-dist / max(_Spread * 2.0, 0.001));
  float wave = sin(dist * _Frequence - r.z * _Velocity * 6.2831853) * r.w * ahead * fall;
  light += wave * 10.0;
  return d / dist * wave / aspect;
}

void main() {
  vec2 size = vec2(textureSize(_MainTex, 0));
  vec2 aspect = vec2(size.x / max(size.y, 1.0), 1.0);
  float light = 0.0;
  vec2 offset = Waves(_Ripple1, aspect, light) + Waves(_Ripple2, aspect, light) +
                Waves(_Ripple3, aspect, light);
  float keep = 1.0;
#ifdef SR_MASK
  keep = 1.0 - texture(_MaskTex, uv).r;
#endif
  vec4 c = texture(_MainTex, uv - offset * keep);
  color = vec4(c.rgb + vec3(light * keep * 0.5), 1.0);
}
#endif
