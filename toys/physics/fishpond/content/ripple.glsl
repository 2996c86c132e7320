// The pond's three ripples, one full-screen pass over the camera's image;
// the material's keyword picks the style. RIPPLE_RINGS: a narrow ring from
// each of the three last releases that pushes the water outward and fades as
// it spreads. RIPPLE_WAVES: a train of waves travelling outward at _Velocity,
// as strong as the release's strength (which dies away). RIPPLE_SHOCK: a
// shock wave of width _WaveWidth rippled at _Frequence inside the band,
// moving at _Speed (the first slot's distance comes as _CurWaveDis). With
// SR_MASK the water keeps still where the mask texture is white.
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
uniform float _Amplitude;
uniform float _Gap;
uniform float _Frequence;
uniform float _Velocity;
uniform float _Speed;
uniform float _Strength;
uniform float _WaveWidth;
uniform float _CurWaveDis;
#ifdef SR_MASK
uniform sampler2D _MaskTex;
#endif

#if defined(RIPPLE_RINGS)
vec2 Ring(vec4 r, vec2 aspect, inout float light) {
  vec2 d = (uv - r.xy) * aspect;
  float dist = length(d);
  float radius = r.z;
  float band = (dist - radius) / max(_Gap, 0.001);
  if (abs(band) >= 1.0 || dist < 0.0001) return vec2(0.0);
  float fade = clamp(1.0 - r.z / max(_Spread * 5.0, 0.001), 0.0, 1.0);
  float wave = sin(band * 3.14159265) * (1.0 - abs(band)) * fade;
  light += wave * 0.35;
  return d / dist * wave * _Amplitude * 0.025 / aspect;
}
#elif defined(RIPPLE_WAVES)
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
#else
vec2 Shock(vec4 r, float travelled, vec2 aspect, inout float light) {
  vec2 d = (uv - r.xy) * aspect;
  float dist = length(d);
  float radius = travelled * _Speed * 0.04;
  float half_width = max(_WaveWidth * 0.5, 0.001);
  float diff = dist - radius;
  if (abs(diff) >= half_width || dist < 0.0001) return vec2(0.0);
  float fade = clamp(1.0 - travelled / max(_Spread * 5.0, 0.001), 0.0, 1.0);
  float edge = 1.0 - abs(diff) / half_width;
  float wave = sin(diff * _Frequence) * edge * edge * fade * _Strength;
  light += wave * 0.3;
  return d / dist * wave * 0.02 / aspect;
}
#endif

void main() {
  vec2 size = vec2(textureSize(_MainTex, 0));
  vec2 aspect = vec2(size.x / max(size.y, 1.0), 1.0);
  float light = 0.0;
#if defined(RIPPLE_RINGS)
  vec2 offset = Ring(_Ripple1, aspect, light) + Ring(_Ripple2, aspect, light) +
                Ring(_Ripple3, aspect, light);
#elif defined(RIPPLE_WAVES)
  vec2 offset = Waves(_Ripple1, aspect, light) + Waves(_Ripple2, aspect, light) +
                Waves(_Ripple3, aspect, light);
#else
  vec2 offset = Shock(_Ripple1, _CurWaveDis, aspect, light) +
                Shock(_Ripple2, _Ripple2.z, aspect, light) +
                Shock(_Ripple3, _Ripple3.z, aspect, light);
#endif
  float keep = 1.0;
#ifdef SR_MASK
  keep = 1.0 - texture(_MaskTex, uv).r;
#endif
  vec4 c = texture(_MainTex, uv - offset * keep);
  color = vec4(c.rgb + vec3(light * keep * 0.5), 1.0);
}
#endif
