// What the scene pass binds for every draw: the scene at block 1 and the draw at block 2.
// Matrices are column-major.
#extension GL_ARB_shading_language_420pack : require

layout(std140, binding = 1) uniform SceneUniforms {
    mat4 viewProjection;
    mat4 lightViewProjection;
    vec4 cameraPosition;
    vec4 lightDirection;
    vec4 clearColor;
    // (1 / shadow map size, depth range of the light, width of the light's view, softness)
    vec4 shadowParameters;
    // (sRGB colour, location) of up to three stops
    vec4 gradientStop0;
    vec4 gradientStop1;
    vec4 gradientStop2;
    // (stops used, angle in radians, scene width and height in drawable pixels)
    vec4 gradient;
    vec4 keyLight;
    vec4 lightTerms;
    vec4 fillColor;
    vec2 regionOrigin;
} scene;

layout(std140, binding = 2) uniform DrawUniforms {
    mat4 model;
    mat4 normalMatrix;
    vec4 color;
    // (metallic, roughness, kind, finish parameter)
    vec4 material;
} draw;
