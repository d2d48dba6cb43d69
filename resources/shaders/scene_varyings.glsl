// What the scene vertex function hands to the fragment functions, in world space.
SCENE_VARYING SceneVertex {
    vec3 worldPosition;
    vec3 worldNormal;
    vec2 uv;
    float occlusion;
    vec4 lightSpacePosition;
} sceneVertex;
