// The third ripple: a shock wave of width _WaveWidth from each release,
// rippled at _Frequence inside the band, moving at _Speed; the first slot's
// distance also comes as _CurWaveDis.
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
uniform float _Frequence;
uniform float _Speed;
uniform float _Strength;
uniform float _WaveWidth;
uniform float _Spread;
uniform float _CurWaveDis;
#ifdef SR_MASK
uniform sampler2D _MaskTex;
#endif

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

void main() {
  vec2 size = vec2(textureSize(_MainTex, 0));
  vec2 aspect = vec2(size.x / max(size.y, 1.0), 1.0);
  float light = 0.0;
  vec2 offset = Shock(_Ripple1, _CurWaveDis, aspect, light) +
                Shock(_Ripple2, _Ripple2.z, aspect, light) +
                Shock(_Ripple3, _Ripple3.z, aspect, light);
  float keep = 1.0;
#ifdef SR_MASK
  keep = 1.0 - texture(_MaskTex, uv).r;
#endif
  vec4 c = texture(_MainTex, uv - offset * keep);
  color = vec4(c.rgb + vec3(light * keep * 0.5), 1.0);
}
#endif
