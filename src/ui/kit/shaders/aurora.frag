#version 440
// The aurora page background: soft colour fields drifting over the base colour, two bands of
// light when the theme has ribbons, and frosted glass under the panels that report themselves.
// The 75 inputs come packed in order into p0..p18 (four a vector; p18.w is unused).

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

float U[76];

vec3 colourAt(int i)
{
    return vec3(U[i], U[i + 1], U[i + 2]);
}

float roundedBoxDistance(vec2 p, vec4 box, float radius)
{
    vec2 centre = 0.5 * (box.xy + box.zw);
    vec2 half_ = 0.5 * (box.zw - box.xy);
    float r = min(radius, min(half_.x, half_.y));
    vec2 q = abs(p - centre) - half_ + vec2(r);
    return length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r;
}

// The colour field at a point; `soft` widens every field, which frosts it under the glass.
vec3 field(vec2 p, float w, float h, float t, float intensity, float soft)
{
    vec3 colour = colourAt(6);
    for (int j = 0; j < 6; ++j) {
        int b = 30 + 4 * j;
        float weight = U[b + 3];
        if (weight <= 0.0)
            continue;
        float radius = U[b + 2] * (1.0 + soft);
        // The fields wrap round the left and right edges.
        float dx = abs(p.x - U[b]);
        dx = min(dx, w - dx);
        vec2 d = vec2(dx / 1.45, p.y - U[b + 1]);
        float falloff = exp(-2.6 * dot(d, d) / max(radius * radius, 1.0));
        colour = mix(colour, colourAt(12 + 3 * j), clamp(weight * falloff * (0.55 + 0.45 * intensity), 0.0, 1.0));
    }
    if (U[4] > 0.5) {
        vec3 deep = colourAt(9);
        float x = p.x / max(w, 1.0);
        for (int k = 0; k < 2; ++k) {
            float centre = k == 0 ? 0.38 * h : 0.68 * h;
            float amp1 = k == 0 ? 0.075 * h : 0.06 * h;
            float amp2 = k == 0 ? 0.035 * h : 0.045 * h;
            float f1 = k == 0 ? 1.0 : 1.3;
            float f2 = k == 0 ? 2.2 : 2.7;
            float ph = k == 0 ? 0.0 : 1.9;
            float thick = (k == 0 ? 0.12 * h : 0.10 * h) * (1.0 + soft);
            float y = centre + amp1 * sin(f1 * 6.2831853 * x + ph + 0.16 * t)
                    + amp2 * sin(f2 * 6.2831853 * x + 1.7 * ph - 0.11 * t);
            float th = thick * (0.28 + 0.72 * (sin(3.2 * 3.1415927 * x + ph + 0.09 * t) + 1.0) * 0.5);
            float u = (p.y - (y - 0.5 * th)) / max(th, 1.0);
            if (u > -0.2 && u < 1.2) {
                float inside = smoothstep(-0.2, 0.05, u) * (1.0 - smoothstep(0.95, 1.2, u));
                float white = 0.62 * pow(clamp(1.0 - u, 0.0, 1.0), 2.4) * inside;
                float glow = 0.28 * exp(-pow((u - 0.93) / 0.07, 2.0));
                colour = mix(colour, vec3(1.0), clamp(white * intensity, 0.0, 1.0));
                colour = mix(colour, deep, clamp(glow * intensity, 0.0, 1.0));
            }
        }
    }
    return colour;
}

void main()
{
    U[0] = p0.x;
    U[1] = p0.y;
    U[2] = p0.z;
    U[3] = p0.w;
    U[4] = p1.x;
    U[5] = p1.y;
    U[6] = p1.z;
    U[7] = p1.w;
    U[8] = p2.x;
    U[9] = p2.y;
    U[10] = p2.z;
    U[11] = p2.w;
    U[12] = p3.x;
    U[13] = p3.y;
    U[14] = p3.z;
    U[15] = p3.w;
    U[16] = p4.x;
    U[17] = p4.y;
    U[18] = p4.z;
    U[19] = p4.w;
    U[20] = p5.x;
    U[21] = p5.y;
    U[22] = p5.z;
    U[23] = p5.w;
    U[24] = p6.x;
    U[25] = p6.y;
    U[26] = p6.z;
    U[27] = p6.w;
    U[28] = p7.x;
    U[29] = p7.y;
    U[30] = p7.z;
    U[31] = p7.w;
    U[32] = p8.x;
    U[33] = p8.y;
    U[34] = p8.z;
    U[35] = p8.w;
    U[36] = p9.x;
    U[37] = p9.y;
    U[38] = p9.z;
    U[39] = p9.w;
    U[40] = p10.x;
    U[41] = p10.y;
    U[42] = p10.z;
    U[43] = p10.w;
    U[44] = p11.x;
    U[45] = p11.y;
    U[46] = p11.z;
    U[47] = p11.w;
    U[48] = p12.x;
    U[49] = p12.y;
    U[50] = p12.z;
    U[51] = p12.w;
    U[52] = p13.x;
    U[53] = p13.y;
    U[54] = p13.z;
    U[55] = p13.w;
    U[56] = p14.x;
    U[57] = p14.y;
    U[58] = p14.z;
    U[59] = p14.w;
    U[60] = p15.x;
    U[61] = p15.y;
    U[62] = p15.z;
    U[63] = p15.w;
    U[64] = p16.x;
    U[65] = p16.y;
    U[66] = p16.z;
    U[67] = p16.w;
    U[68] = p17.x;
    U[69] = p17.y;
    U[70] = p17.z;
    U[71] = p17.w;
    U[72] = p18.x;
    U[73] = p18.y;
    U[74] = p18.z;
    U[75] = p18.w;
    float w = U[0];
    float h = U[1];
    float t = U[2];
    float intensity = U[3];
    vec2 p = qt_TexCoord0 * vec2(w, h);

    vec3 colour = field(p, w, h, t, intensity, 0.0);
    int count = int(U[74] + 0.5);
    for (int i = 0; i < 4; ++i) {
        if (i >= count)
            break;
        vec4 box = vec4(U[54 + 4 * i], U[55 + 4 * i], U[56 + 4 * i], U[57 + 4 * i]);
        float d = roundedBoxDistance(p, box, U[70 + i]);
        if (d < 1.0) {
            // Frosted: the field seen through a wide blur, lifted toward white.
            vec3 frosted = mix(field(p, w, h, t, intensity, 0.8), vec3(1.0), 0.22);
            colour = mix(colour, frosted, clamp(1.0 - d, 0.0, 1.0));
        }
    }
    fragColor = vec4(colour, 1.0) * qt_Opacity;
}
