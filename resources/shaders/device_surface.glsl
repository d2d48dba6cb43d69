// What every device fragment function starts from: the surface as the eye sees it, turned
// towards the eye where the mesh shows its back.
struct SurfaceView {
    vec3 normal;
    vec3 toEye;
    float NdotV;
    vec3 reflected;
};

SurfaceView surfaceView()
{
    SurfaceView view;
    view.normal = normalize(sceneVertex.worldNormal);
    view.toEye = normalize(scene.cameraPosition.xyz - sceneVertex.worldPosition);
    if (!gl_FrontFacing)
        view.normal = -view.normal;
    view.NdotV = clamp(dot(view.normal, view.toEye), 1e-4, 1.0);
    view.reflected = reflect(-view.toEye, view.normal);
    return view;
}

// What glass over a display reflects visibly: the studio's lights, not its dim surroundings,
// which the display outshines.
vec3 glare(vec3 direction, float roughness)
{
    vec3 surroundings = scene.fillColor.rgb * scene.lightTerms.x * 0.65;
    return max(studioEnvironment(direction, roughness) - surroundings, vec3(0.0));
}

bool isKind(float kind, float value)
{
    return abs(kind - value) < 0.5;
}
