#version 440
// The aurora page background: soft colour fields drifting over the base colour, two bands of
// light when the theme has ribbons, and frosted glass under the panels that report themselves.
// The 75 inputs come packed in order into p0..p18, four a vector (p18.w is unused), so every
// input is read with a fixed swizzle.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec4 p0;
    vec4 p1;
    vec4 p2;
    vec4 p3;
    vec4 p4;
    vec4 p5;
    vec4 p6;
    vec4 p7;
    vec4 p8;
    vec4 p9;
    vec4 p10;
    vec4 p11;
    vec4 p12;
    vec4 p13;
    vec4 p14;
    vec4 p15;
    vec4 p16;
    vec4 p17;
    vec4 p18;
};

// Blob j: centre x, centre y, radius, weight (inputs 30 + 4j .. 33 + 4j).
vec4 blob(vec4 a, vec4 b)
{
    return vec4(a.zw, b.xy);
}

vec3 addField(vec3 colour, vec2 p, float w, vec4 b, vec3 fieldColour, float strength)
{
    if (b.w <= 0.0)
        return colour;
    // The fields wrap round the left and right edges.
    float dx = abs(p.x - b.x);
    dx = min(dx, w - dx) / 1.45;
    float dy = p.y - b.y;
    float falloff = exp(-2.6 * (dx * dx + dy * dy) / max(b.z * b.z, 1.0));
    return mix(colour, fieldColour, clamp(b.w * falloff * strength, 0.0, 1.0));
}

vec3 ribbon(vec3 colour, vec3 deep, vec2 p, float x, float h, float t, float intensity,
            float centre, float amp1, float amp2, float f1, float f2, float ph, float thick)
{
    float y = centre + amp1 * sin(f1 * 6.2831853 * x + ph + 0.16 * t)
            + amp2 * sin(f2 * 6.2831853 * x + 1.7 * ph - 0.11 * t);
    float th = thick * (0.28 + 0.72 * (sin(3.2 * 3.1415927 * x + ph + 0.09 * t) + 1.0) * 0.5);
    float u = (p.y - (y - 0.5 * th)) / max(th, 1.0);
    if (u <= -0.2 || u >= 1.2)
        return colour;
    float inside = smoothstep(-0.2, 0.05, u) * (1.0 - smoothstep(0.95, 1.2, u));
    float v = clamp(1.0 - u, 0.0, 1.0);
    float white = 0.62 * v * v * sqrt(sqrt(v)) * inside;
    float g = (u - 0.93) / 0.07;
    float glow = 0.28 * exp(-g * g);
    colour = mix(colour, vec3(1.0), clamp(white * intensity, 0.0, 1.0));
    return mix(colour, deep, clamp(glow * intensity, 0.0, 1.0));
}

float roundedBoxDistance(vec2 p, vec4 box, float radius)
{
    vec2 centre = 0.5 * (box.xy + box.zw);
    vec2 halfSize = 0.5 * (box.zw - box.xy);
    float r = min(radius, min(halfSize.x, halfSize.y));
    vec2 q = abs(p - centre) - halfSize + vec2(r);
    return length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r;
}

vec3 frost(vec3 colour, vec2 p, vec4 box, float radius)
{
    if (box.z <= box.x || box.w <= box.y)
        return colour;
    float d = roundedBoxDistance(p, box, radius);
    if (d >= 1.0)
        return colour;
    // Frosted: lifted toward white, a little brighter along the upper rim.
    float rim = 1.0 - smoothstep(0.0, 14.0, -d);
    float top = 1.0 - clamp((p.y - box.y) / max(box.w - box.y, 1.0), 0.0, 1.0);
    vec3 frosted = mix(colour, vec3(1.0), 0.2 + 0.08 * rim * top);
    return mix(colour, frosted, clamp(1.0 - d, 0.0, 1.0));
}

void main()
{
    float w = p0.x;
    float h = p0.y;
    float t = p0.z;
    float intensity = p0.w;
    vec2 p = qt_TexCoord0 * vec2(w, h);
    float strength = 0.55 + 0.45 * intensity;

    vec3 colour = vec3(p1.zw, p2.x);
    colour = addField(colour, p, w, blob(p7, p8), p3.xyz, strength);
    colour = addField(colour, p, w, blob(p8, p9), vec3(p3.w, p4.xy), strength);
    colour = addField(colour, p, w, blob(p9, p10), vec3(p4.zw, p5.x), strength);
    colour = addField(colour, p, w, blob(p10, p11), p5.yzw, strength);
    colour = addField(colour, p, w, blob(p11, p12), p6.xyz, strength);
    colour = addField(colour, p, w, blob(p12, p13), vec3(p6.w, p7.xy), strength);

    if (p1.x > 0.5) {
        vec3 deep = p2.yzw;
        float x = p.x / max(w, 1.0);
        colour = ribbon(colour, deep, p, x, h, t, intensity, 0.38 * h, 0.075 * h, 0.035 * h, 1.0, 2.2, 0.0, 0.12 * h);
        colour = ribbon(colour, deep, p, x, h, t, intensity, 0.68 * h, 0.06 * h, 0.045 * h, 1.3, 2.7, 1.9, 0.10 * h);
    }

    // Glass rectangle i: inputs 54 + 4i .. 57 + 4i, its radius input 70 + i, the count input 74.
    float count = p18.z;
    if (count > 0.5)
        colour = frost(colour, p, blob(p13, p14), p17.z);
    if (count > 1.5)
        colour = frost(colour, p, blob(p14, p15), p17.w);
    if (count > 2.5)
        colour = frost(colour, p, blob(p15, p16), p18.x);
    if (count > 3.5)
        colour = frost(colour, p, blob(p16, p17), p18.y);

    fragColor = vec4(colour, 1.0) * qt_Opacity;
}
