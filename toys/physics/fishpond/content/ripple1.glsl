// The first ripple: a ring from each of the three last releases, a narrow
// band that pushes the water outward and fades as it spreads.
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
#ifdef SR_MASK
uniform sampler2D _MaskTex;
#endif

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

void main() {
  vec2 size = vec2(textureSize(_MainTex, 0));
  vec2 aspect = vec2(size.x / max(size.y, 1.0), 1.0);
  float light = 0.0;
  vec2 offset = Ring(_Ripple1, aspect, light) + Ring(_Ripple2, aspect, light) +
                Ring(_Ripple3, aspect, light);
  float keep = 1.0;
#ifdef SR_MASK
  keep = 1.0 - texture(_MaskTex, uv).r;
#endif
  vec4 c = texture(_MainTex, uv - offset * keep);
  color = vec4(c.rgb + vec3(light * keep * 0.5), 1.0);
}
#endif
