/*
 * Holds the GLSL text of the surface, sky, blur and finish programs as string constants. The
 * surface and sky fragment shaders call grade() without defining it, and the surface one also
 * tests LIGHT_COUNT and FOG_MODE, so kGrade and those two defines have to be inserted after the
 * #version line before compiling. The full-screen vertex shader feeds uv to the sky, blur and
 * finish fragments. Grayscale and vignette exist twice, in kGrade and in kFinishFragment, and a
 * change to one must be made in the other for both paths to look the same.
 */
#include "app/frontend/shaders.h"

namespace sniper::frontend::shaders {

const char* const kSurfaceVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uTexTransform;  // scale xy, offset zw
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uTexTransform.xy + uTexTransform.zw;
  gl_Position = uViewProj * world;
}
)";

// Back faces flip the normal, so a surface is lit on the side being seen. Body heat returns before
// texture, fog and grade. Emission is added after the fog and is not dimmed by it. A point light
// of range 10 at distance 5 has fade 0.5, squared to 0.25; the 1e-4 floors avoid dividing by zero
// for a zero range or a light on the surface. Linear fog from 10 to 30 gives 0.5 at distance 20.
// LIGHT_COUNT must not exceed kMaxLights, the size of the light arrays.
const char* const kSurfaceFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uShading;  // 0 lit, 1 unlit, 2 body heat
uniform vec3 uCameraPos;
uniform vec3 uAmbient;
uniform vec3 uSunDir;     // the way the light travels
uniform vec3 uSunColor;   // colour times intensity
const int kMaxLights = 4;
uniform vec4 uLightPos[kMaxLights];    // xyz; w 0 directional (xyz the way it travels), 1 point
uniform vec4 uLightColor[kMaxLights];  // rgb times intensity, w the range
uniform vec3 uFogColor;
uniform vec3 uFogParams;  // density, start, end
out vec4 fragColor;

float fogAmount(float d) {
#if FOG_MODE == 0
  return clamp((d - uFogParams.y) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, 1.0);
#elif FOG_MODE == 1
  return 1.0 - exp(-uFogParams.x * d);
#elif FOG_MODE == 2
  float k = uFogParams.x * d;
  return 1.0 - exp(-k * k);
#else
  return 0.0;
#endif
}

void main() {
  vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
  if (uShading == 2) {
    // Yellow-hot where the body faces the viewer, glowing orange toward its outline.
    float facing = abs(dot(n, normalize(uCameraPos - vWorld)));
    fragColor = vec4(mix(vec3(1.0, 0.45, 0.05), vec3(1.0, 0.9, 0.5), facing), 1.0);
    return;
  }
  vec4 base = texture(uTexture, vUv) * uColor;
  if (uShading == 1) { fragColor = vec4(grade(base.rgb + uEmission), base.a); return; }
  vec3 light = uAmbient + uSunColor * max(dot(n, -uSunDir), 0.0);
  for (int i = 0; i < LIGHT_COUNT; ++i) {
    if (uLightPos[i].w < 0.5) {
      light += uLightColor[i].rgb * max(dot(n, -normalize(uLightPos[i].xyz)), 0.0);
    } else {
      vec3 to = uLightPos[i].xyz - vWorld;
      float d = length(to);
      float fade = clamp(1.0 - d / max(uLightColor[i].w, 1e-4), 0.0, 1.0);
      light += uLightColor[i].rgb * max(dot(n, to / max(d, 1e-4)), 0.0) * fade * fade;
    }
  }
  vec3 lit = base.rgb * light;
  lit = mix(lit, uFogColor, fogAmount(length(vWorld - uCameraPos)));
  fragColor = vec4(grade(lit + uEmission), base.a);
}
)";

// Needs no vertex buffer: ids 0, 1 and 2 give p (0,0), (2,0) and (0,2), so positions (-1,-1),
// (3,-1) and (-1,3), and clipping leaves uv 0..1 on screen. With z equal to w the depth is exactly
// 1, the usual clear value, so a strict less-than depth test would reject the triangle.
const char* const kFullScreenVertex = R"(#version 330 core
out vec2 uv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// The view ray runs between the pixel's points on the near and far planes, each divided by its own
// w before subtracting. In the skybox, +z lands at s 0.5, straight up at t 0 and the horizon at t
// 0.5; the clamp keeps acos defined when rounding takes dir.y past 1. Below the horizon the
// gradient darkens to 80% by dir.y -0.25, starting from uHorizon so no seam shows. Fog is full at
// and below the horizon; uFogHeight must be above 0, since smoothstep is undefined for equal
// edges. A solid background skips fog but is still graded.
const char* const kSkyFragment = R"(#version 330 core
in vec2 uv;
uniform mat4 uInverseViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform bool uUseSkybox;
uniform sampler2D uSkyTexture;
uniform vec3 uSkyColor;
uniform bool uFog;
uniform vec3 uFogColor;
uniform float uFogHeight;  // how far up the sky the fog reaches, in sine of elevation
uniform bool uSolid;       // the camera's background colour in place of the sky
uniform vec3 uSolidColor;
out vec4 fragColor;
const float kPi = 3.14159265;
void main() {
  if (uSolid) { fragColor = vec4(grade(uSolidColor), 1.0); return; }
  vec4 nearP = uInverseViewProj * vec4(uv * 2.0 - 1.0, -1.0, 1.0);
  vec4 farP = uInverseViewProj * vec4(uv * 2.0 - 1.0, 1.0, 1.0);
  vec3 dir = normalize(farP.xyz / farP.w - nearP.xyz / nearP.w);
  vec3 c;
  if (uUseSkybox) {
    vec2 st = vec2(atan(dir.x, dir.z) / (2.0 * kPi) + 0.5, acos(clamp(dir.y, -1.0, 1.0)) / kPi);
    c = texture(uSkyTexture, st).rgb * uSkyColor;
  } else {
    float up = clamp(dir.y, 0.0, 1.0);
    c = mix(uHorizon, uTop, pow(up, 0.55));
    if (dir.y < 0.0) c = uHorizon * mix(1.0, 0.8, clamp(-dir.y * 4.0, 0.0, 1.0));
  }
  if (uFog) c = mix(c, uFogColor, 1.0 - smoothstep(0.0, uFogHeight, dir.y));
  fragColor = vec4(grade(c), 1.0);
}
)";

// Has no #version line because it is pasted into other shaders. uGradeScreen.w is measured in
// screen heights: at 1920 x 1080 the aspect is 1.778, half the diagonal 1.02 and w about 0.98,
// which puts the corners at reach 1. Darkening starts at reach 0.35. gl_FragCoord counts from the
// framebuffer's corner, so the viewport has to start at 0, 0.
const char* const kGrade = R"(
uniform vec2 uGrade;        // grayscale, vignette; both 0..1
uniform vec3 uGradeTint;    // what the grey is multiplied by
uniform vec4 uGradeScreen;  // 1 / width, 1 / height, aspect, 1 / half the diagonal
// The same arithmetic as the finishing pass. Both steps are linear in the colour, so blending
// graded surfaces over each other gives the graded blend.
vec3 grade(vec3 c) {
  if (uGrade.x <= 0.0 && uGrade.y <= 0.0) return c;
  c = clamp(c, 0.0, 1.0);  // what an 8-bit picture would have held
  c = mix(c, vec3(dot(c, vec3(0.299, 0.587, 0.114))) * uGradeTint, uGrade.x);
  vec2 v = (gl_FragCoord.xy * uGradeScreen.xy - 0.5) * vec2(uGradeScreen.z, 1.0);
  return c * (1.0 - uGrade.y * smoothstep(0.35, 1.0, length(v) * uGradeScreen.w));
}
)";

// The centre weight plus twice the other four comes to 1, so the blur keeps the brightness.
// Running it once with a horizontal uStep and once with a vertical one takes 18 taps per pixel
// where a 9 x 9 kernel would take 81.
const char* const kBlurFragment = R"(#version 330 core
in vec2 uv;
uniform sampler2D uImage;
uniform vec2 uStep;  // texels between taps, in uv
out vec4 fragColor;
void main() {
  const float w[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
  vec3 c = texture(uImage, uv).rgb * w[0];
  for (int i = 1; i < 5; ++i) {
    c += texture(uImage, uv + uStep * float(i)).rgb * w[i];
    c += texture(uImage, uv - uStep * float(i)).rgb * w[i];
  }
  fragColor = vec4(c, 1.0);
}
)";

// The colour shift grows with the cube of the distance from the centre: a corner gets the whole
// uAberration, the middle of the right edge half of its x. Red is read outward, blue inward and
// green in place, each from an already greyed sample, so fringes remain in a fully grey picture.
// The vignette comes last and uses the unshifted position.
const char* const kFinishFragment = R"(#version 330 core
in vec2 uv;
uniform sampler2D uImage;
uniform float uGray;         // 0..1
uniform vec3 uGrayTint;      // what the grey is multiplied by
uniform float uVignette;     // 0..1
uniform vec2 uAberration;    // uv shift at the corners, x and y
uniform float uAspect;
out vec4 fragColor;
vec3 graded(vec2 at) {
  vec3 c = texture(uImage, at).rgb;
  return mix(c, vec3(dot(c, vec3(0.299, 0.587, 0.114))) * uGrayTint, uGray);
}
void main() {
  vec2 fromCentre = (uv - 0.5) * 2.0;               // -1..1, corners at length sqrt(2)
  float edge = dot(fromCentre, fromCentre) * 0.5;   // 0 at the centre, 1 at the corners
  vec2 shift = fromCentre * uAberration * edge;
  vec3 c = vec3(graded(uv + shift).r, graded(uv).g, graded(uv - shift).b);
  vec2 v = (uv - 0.5) * vec2(uAspect, 1.0);
  float reach = length(v) / length(vec2(uAspect, 1.0) * 0.5);
  c *= 1.0 - uVignette * smoothstep(0.35, 1.0, reach);
  fragColor = vec4(c, 1.0);
}
)";

}  // namespace sniper::frontend::shaders
