// Drawing with OpenGL 3.3 core: instanced meshes with Lambert and ambient shading, screen-space
// outlines, and the 2D overlay. Textures are uploaded on first use and again when their version
// changes, and freed once nothing holds them.
#include "engine/render/GlRenderer.h"

#include <epoxy/gl.h>
#include <malloc.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MipChain.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderScene.h"
#include "engine/render/Window.h"

namespace engine {
namespace {

// The mesh shaders come in variants for the number of lights, texturing and fog (set by the
// LIGHT_COUNT, TEXTURED and FOG definitions put in front of the source), because a software
// rasteriser pays for every instruction, both sides of a branch included. Lighting is computed
// per vertex for the same reason; the primitives' smooth normals keep the shading smooth. Each
// value passed to the fragments costs the rasteriser setup work for every triangle and
// interpolation for every pixel, so the variants pass as few as they need.
constexpr const char* MeshVertexSource = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iClip0;  // object to clip space (view-projection times model)
layout(location = 4) in vec4 iClip1;
layout(location = 5) in vec4 iClip2;
layout(location = 6) in vec4 iClip3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iEmission;  // rgb added after lighting; a: 1 unlit, 0 lit
layout(location = 12) in vec4 iExtra;     // xy texture scale, z outline width in pixels
uniform vec3 uAmbient;
#if LIGHT_COUNT > 0
uniform vec3 uLightDirection[LIGHT_COUNT];
uniform vec3 uLightColor[LIGHT_COUNT];
#endif
// The surface colour after lighting, and its alpha; untextured, with the glow added already.
out vec4 vTint;
#if TEXTURED
flat out vec3 vEmission;  // one value for the whole surface: nothing to interpolate
out vec2 vUv;
#endif
#if FOG
uniform vec2 uDepthFromClip;  // distance in front of the camera from clip z and w
out float vDistance;
#endif
void main() {
    gl_Position = mat4(iClip0, iClip1, iClip2, iClip3) * vec4(aPosition, 1.0);
    vec3 light = uAmbient;
#if LIGHT_COUNT > 0
    vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
    for (int i = 0; i < LIGHT_COUNT; ++i)
        light += uLightColor[i] * max(dot(n, -uLightDirection[i]), 0.0);
#endif
    vTint = vec4(iColor.rgb * mix(light, vec3(1.0), iEmission.a), iColor.a);
#if TEXTURED
    vEmission = iEmission.rgb;
    vUv = aUv * iExtra.xy;
#else
    vTint.rgb += iEmission.rgb;
#endif
#if FOG
    vDistance = dot(uDepthFromClip, gl_Position.zw);
#endif
}
)";

constexpr const char* MeshFragmentSource = R"(
in vec4 vTint;
#if TEXTURED
flat in vec3 vEmission;
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#if FOG
in float vDistance;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
#endif
out vec4 fragColor;
void main() {
#if TEXTURED
    vec4 t = texture(uTexture, vUv);
    vec4 c = vec4(t.rgb * vTint.rgb + vEmission, t.a * vTint.a);
#else
    vec4 c = vTint;
#endif
#if FOG
    float f = clamp((vDistance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
    c.rgb = mix(c.rgb, uFogColor, f);
#endif
    fragColor = c;
}
)";

// The outline pass: the mesh's shell pushed outwards (from the mesh centre, so it stays closed
// at hard edges) by the outline width in screen pixels, in the flat outline colour. A shader
// of its own, since a software rasteriser runs both sides of a branch.
constexpr const char* OutlineVertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 iClip0;
layout(location = 4) in vec4 iClip1;
layout(location = 5) in vec4 iClip2;
layout(location = 6) in vec4 iClip3;
layout(location = 10) in vec4 iColor;
layout(location = 12) in vec4 iExtra;  // z: outline width in pixels
uniform vec2 uScreenSize;
out vec4 vColor;
void main() {
    mat4 toClip = mat4(iClip0, iClip1, iClip2, iClip3);
    vec4 clip = toClip * vec4(aPosition, 1.0);
    float len = length(aPosition);
    vec3 outward = len > 1e-6 ? aPosition / len : aNormal;
    vec4 dirClip = toClip * vec4(outward, 0.0);
    vec2 screenDir = (dirClip.xy * clip.w - clip.xy * dirClip.w) * uScreenSize;
    float sl = length(screenDir);
    if (sl > 1e-12) clip.xy += screenDir / sl * iExtra.z * 2.0 / uScreenSize * clip.w;
    gl_Position = clip;
    vColor = iColor;
}
)";

constexpr const char* OutlineFragmentSource = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The overlay reads at most one texture per pixel. A quad's mode says what the texel is to it:
// its colour times the texel (sprites), the texel's alpha as coverage of the colour (glyphs),
// or nothing (plain colour). The choice is arithmetic, not a branch: a software rasteriser runs
// every side of a branch for every pixel. Draws of plain quads only read no texture at all.
constexpr const char* OverlayVertexSource = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aMode;  // x: glyph coverage, y: plain colour (each 0 or 1)
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
out vec2 vMode;
void main() {
    gl_Position = vec4(aPosition.x / uScreenSize.x * 2.0 - 1.0,
                       1.0 - aPosition.y / uScreenSize.y * 2.0, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
    vMode = aMode;
}
)";

constexpr const char* OverlayFragmentSource = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec2 vMode;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    // Glyphs keep only the texel's alpha; plain quads keep nothing of it.
    fragColor = vColor * vec4(mix(t.rgb, vec3(1.0), max(vMode.x, vMode.y)),
                              mix(t.a, 1.0, vMode.y));
}
)";

constexpr const char* OverlayPlainFragmentSource = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// A plain quad of at least this many pixels gets a draw without texture reads of its own (with
// the plain quads next to it) rather than joining a textured draw: the dimming behind a dialog
// covers the whole screen, and a texture read for each of its pixels costs more than the
// extra draw.
constexpr float LargePlainQuadPixels = 128 * 128;

// One mesh instance as the vertex shader reads it.
struct Instance {
    float toClip[16];  // view-projection times model
    float normal[9];
    float color[4];
    float emission[4];
    float extra[4];
};
static_assert(sizeof(Instance) == 37 * sizeof(float));

struct OverlayVertex {
    float x, y, u, v, r, g, b, a, glyph, plain;
};

struct GpuMesh {
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
    GLsizei indexCount = 0;
    bool closed = true;
};

struct GpuTexture {
    GLuint id = 0;
    uint64_t version = 0;
    int width = 0, height = 0;
    bool linear = true, repeat = false, mipmaps = false;
    // The quality level's TextureAnisotropy the filter was set for (mipmapped textures only).
    int anisotropy = 1;
    std::weak_ptr<Texture> source;
};

struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
};

// A run of instances drawn with one call.
struct Batch {
    PrimitiveType mesh;
    int detail;
    const std::shared_ptr<Texture>* texture;  // null: plain colour
    bool mirrored;
    size_t first, count;
};

GLuint Compile(GLenum kind, const char* source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint Link(const std::string& vertexSource, const std::string& fragmentSource,
            const std::string& name) {
    std::string error;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource.c_str(), error);
    GLuint fs = vs != 0 ? Compile(GL_FRAGMENT_SHADER, fragmentSource.c_str(), error) : 0;
    GLuint program = 0;
    if (vs != 0 && fs != 0) {
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            glGetProgramInfoLog(program, sizeof log, nullptr, log);
            error = log;
            glDeleteProgram(program);
            program = 0;
        }
    }
    if (vs != 0) glDeleteShader(vs);
    if (fs != 0) glDeleteShader(fs);
    if (program == 0) Log::Error("Could not build the " + name + " shader: " + error);
    return program;
}

void CopyColor(float* out, Color c) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

// The inverse transpose of the matrix's upper 3x3 part, which carries normals, up to a positive
// factor (the shader normalises): its columns are the cross products of the model's column
// pairs, turned round when the model mirrors.
void NormalMatrix(const float* m, float* out) {
    const Vector3 a{m[0], m[1], m[2]}, b{m[4], m[5], m[6]}, c{m[8], m[9], m[10]};
    const Vector3 ca = Vector3::Cross(b, c), cb = Vector3::Cross(c, a), cc = Vector3::Cross(a, b);
    const float det = Vector3::Dot(a, ca);
    const float s = det < 0 ? -1.0f : 1.0f;
    const float v[9] = {ca.x * s, ca.y * s, ca.z * s, cb.x * s, cb.y * s,
                        cb.z * s, cc.x * s, cc.y * s, cc.z * s};
    std::memcpy(out, v, sizeof v);
}

}  // namespace

struct GlRenderer::Impl {
    Window* window = nullptr;
    bool ready = false;
    GLuint outlineProgram = 0, overlayProgram = 0, overlayPlainProgram = 0;
    // A mesh shader variant and where its uniforms are.
    struct MeshProgram {
        GLuint id = 0;
        bool failed = false;
        int64_t uniformsFrame = -1;  // the frame whose values it holds
        GLint texture, ambient, lightDirection, lightColor, depthFromClip, fogColor, fogRange;
    };
    static constexpr int VariantCount = (Light::MaxLights + 1) * 2 * 2;
    std::array<MeshProgram, VariantCount> meshPrograms{};
    int lightCount = 0;
    bool fog = false;
    int64_t frameNumber = 0;
    MeshProgram* currentProgram = nullptr;

    MeshProgram* ProgramFor(int lights, bool textured, bool withFog) {
        MeshProgram& p = meshPrograms[static_cast<size_t>((lights * 2 + (textured ? 1 : 0)) * 2 +
                                                          (withFog ? 1 : 0))];
        if (p.id == 0 && !p.failed) {
            const std::string defines = "#version 330 core\n#define LIGHT_COUNT " +
                                        std::to_string(lights) + "\n#define TEXTURED " +
                                        (textured ? "1" : "0") + "\n#define FOG " +
                                        (withFog ? "1" : "0") + "\n";
            p.id = Link(defines + MeshVertexSource, defines + MeshFragmentSource,
                        "mesh (" + std::to_string(lights) + " lights" +
                            (textured ? ", textured" : "") + (withFog ? ", fog" : "") + ")");
            p.failed = p.id == 0;
            auto at = [&p](const char* name) { return glGetUniformLocation(p.id, name); };
            if (p.id != 0)
                std::tie(p.texture, p.ambient, p.lightDirection, p.lightColor, p.depthFromClip,
                         p.fogColor, p.fogRange) = std::tuple{
                    at("uTexture"),       at("uAmbient"),  at("uLightDirection"), at("uLightColor"),
                    at("uDepthFromClip"), at("uFogColor"), at("uFogRange")};
        }
        return p.id != 0 ? &p : nullptr;
    }

    // Switches to the variant for this frame's lights and fog, textured or not; false when it
    // cannot be built.
    bool UseMeshProgram(bool textured) {
        MeshProgram* p = ProgramFor(lightCount, textured, fog);
        if (p == nullptr) return false;
        if (p != currentProgram) glUseProgram(p->id);
        currentProgram = p;
        if (p->uniformsFrame == frameNumber) return true;
        p->uniformsFrame = frameNumber;
        glUniform1i(p->texture, 0);
        glUniform3f(p->ambient, sceneDraw.ambient.r, sceneDraw.ambient.g, sceneDraw.ambient.b);
        if (lightCount > 0) {
            float directions[3 * Light::MaxLights] = {}, colors[3 * Light::MaxLights] = {};
            for (int i = 0; i < lightCount; ++i) {
                const DirectionalLight& l = sceneDraw.lights[static_cast<size_t>(i)];
                const float d[3] = {l.direction.x, l.direction.y, l.direction.z};
                const float c[3] = {l.color.r, l.color.g, l.color.b};
                std::copy(d, d + 3, directions + i * 3);
                std::copy(c, c + 3, colors + i * 3);
            }
            glUniform3fv(p->lightDirection, lightCount, directions);
            glUniform3fv(p->lightColor, lightCount, colors);
        }
        if (fog) {
            // Perspective: clip w is the distance; orthographic: it is linear in clip z.
            const CameraView& c = sceneDraw.camera;
            if (c.orthographic)
                glUniform2f(p->depthFromClip, (c.farClipPlane - c.nearClipPlane) * 0.5f,
                            (c.farClipPlane + c.nearClipPlane) * 0.5f);
            else
                glUniform2f(p->depthFromClip, 0.0f, 1.0f);
            glUniform3f(p->fogColor, sceneDraw.fogColor.r, sceneDraw.fogColor.g,
                        sceneDraw.fogColor.b);
            glUniform2f(p->fogRange, sceneDraw.fogStart, sceneDraw.fogEnd);
        }
        return true;
    }
    std::array<std::array<GpuMesh, MeshDetailLevels>, PrimitiveTypeCount> meshes;
    GLuint instanceBuffer = 0;
    GLuint overlayVao = 0, overlayVertexBuffer = 0, overlayIndexBuffer = 0;
    size_t overlayIndexQuads = 0;
    GLuint whiteTexture = 0;
    Target frame, scene;
    std::unordered_map<uint64_t, GpuTexture> textures;
    bool drawn = false;
    int sceneDrawCalls = 0, overlayDrawCalls = 0;

    // Per-frame storage, kept to avoid allocating each frame.
    SceneDraw sceneDraw;
    std::vector<Instance> instances;
    std::vector<Batch> batches;
    std::vector<size_t> order;
    std::vector<DrawItem> outlined;
    std::vector<OverlayVertex> overlayVertices;
    struct OverlayRun {
        size_t first, end;  // vertices
        GLuint texture;     // 0 while the run holds only plain quads
        bool largePlain;    // holds a plain quad of LargePlainQuadPixels or more
    };
    std::vector<OverlayRun> overlayRuns;

    struct {
        GLint screenSize;
    } lu{};
    struct {
        GLint screenSize, texture, plainScreenSize;
    } ou{};

    // OpenGL 4.2 (or its extension) starts a draw at any instance without re-pointing the
    // instance attributes, which the software rasteriser handles far faster.
    bool baseInstance = false;
    // The most anisotropic samples the driver takes; 1 when it has no anisotropic filtering.
    float maxAnisotropy = 1;

    bool Init() {
        baseInstance = epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_base_instance");
        if (epoxy_gl_version() >= 46 ||
            epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic") ||
            epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic"))
            glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy);
        outlineProgram = Link(OutlineVertexSource, OutlineFragmentSource, "outline");
        overlayProgram = Link(OverlayVertexSource, OverlayFragmentSource, "overlay");
        overlayPlainProgram =
            Link(OverlayVertexSource, OverlayPlainFragmentSource, "plain overlay");
        // The common variant is built now, so a context that cannot run it is found at once.
        if (ProgramFor(1, false, false) == nullptr || outlineProgram == 0 || overlayProgram == 0 ||
            overlayPlainProgram == 0)
            return false;
        lu = {glGetUniformLocation(outlineProgram, "uScreenSize")};
        ou = {glGetUniformLocation(overlayProgram, "uScreenSize"),
              glGetUniformLocation(overlayProgram, "uTexture"),
              glGetUniformLocation(overlayPlainProgram, "uScreenSize")};

        glGenBuffers(1, &instanceBuffer);
        for (int t = 0; t < PrimitiveTypeCount; ++t)
            for (int d = 0; d < MeshDetailLevels; ++d) BuildMesh(static_cast<PrimitiveType>(t), d);
        BuildOverlay();

        glGenTextures(1, &whiteTexture);
        glBindTexture(GL_TEXTURE_2D, whiteTexture);
        const uint8_t white[4] = {255, 255, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

        const GLenum error = glGetError();
        if (error != GL_NO_ERROR) {
            Log::Error("OpenGL error " + std::to_string(error) + " while setting up the renderer");
            return false;
        }
        return true;
    }

    void BuildMesh(PrimitiveType type, int detail) {
        const MeshData& data = PrimitiveMesh(type, detail);
        GpuMesh& m = meshes[static_cast<size_t>(type)][static_cast<size_t>(detail)];
        m.indexCount = static_cast<GLsizei>(data.indices.size());
        m.closed = data.closed;
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vertexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &m.indexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        for (GLuint location = 3; location <= 12; ++location) {
            glEnableVertexAttribArray(location);
            glVertexAttribDivisor(location, 1);
        }
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        PointInstances(0);
        glBindVertexArray(0);
    }

    // Points the bound mesh's instance attributes at the instance starting at `first`.
    static void PointInstances(size_t first) {
        const auto stride = static_cast<GLsizei>(sizeof(Instance));
        const size_t base = first * sizeof(Instance);
        auto attribute = [&](GLuint location, GLint size, size_t offset) {
            glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(base + offset));
        };
        for (GLuint i = 0; i < 4; ++i)
            attribute(3 + i, 4, offsetof(Instance, toClip) + i * 4 * sizeof(float));
        for (GLuint i = 0; i < 3; ++i)
            attribute(7 + i, 3, offsetof(Instance, normal) + i * 3 * sizeof(float));
        attribute(10, 4, offsetof(Instance, color));
        attribute(11, 4, offsetof(Instance, emission));
        attribute(12, 4, offsetof(Instance, extra));
    }

    void BuildOverlay() {
        glGenVertexArrays(1, &overlayVao);
        glBindVertexArray(overlayVao);
        glGenBuffers(1, &overlayVertexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, overlayVertexBuffer);
        glGenBuffers(1, &overlayIndexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIndexBuffer);
        const auto stride = static_cast<GLsizei>(sizeof(OverlayVertex));
        const std::array<std::pair<GLint, size_t>, 4> parts{{{2, offsetof(OverlayVertex, x)},
                                                             {2, offsetof(OverlayVertex, u)},
                                                             {4, offsetof(OverlayVertex, r)},
                                                             {2, offsetof(OverlayVertex, glyph)}}};
        for (GLuint i = 0; i < parts.size(); ++i) {
            glEnableVertexAttribArray(i);
            glVertexAttribPointer(i, parts[i].first, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(parts[i].second));
        }
        glBindVertexArray(0);
    }

    void EnsureOverlayIndices(size_t quads) {
        if (quads <= overlayIndexQuads) return;
        overlayIndexQuads = std::max(quads, overlayIndexQuads * 2);
        std::vector<uint32_t> indices;
        indices.reserve(overlayIndexQuads * 6);
        for (uint32_t q = 0; q < overlayIndexQuads; ++q) {
            const uint32_t v = q * 4;
            indices.insert(indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
        }
        glBindVertexArray(overlayVao);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
        glBindVertexArray(0);
    }

    static void ResizeTarget(Target& t, int width, int height) {
        if (t.fbo != 0 && t.width == width && t.height == height) return;
        if (t.fbo == 0) {
            glGenFramebuffers(1, &t.fbo);
            glGenRenderbuffers(1, &t.color);
            glGenRenderbuffers(1, &t.depth);
        }
        t.width = width;
        t.height = height;
        glBindRenderbuffer(GL_RENDERBUFFER, t.color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("The renderer's " + std::to_string(width) + "x" + std::to_string(height) +
                       " frame buffer is incomplete");
    }

    static void DeleteTarget(Target& t) {
        if (t.fbo == 0) return;
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteRenderbuffers(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
        t = Target();
    }

    // What texture unit 0 holds, so unchanged bindings are not repeated.
    GLuint boundTexture = 0;
    void BindTexture(GLuint id) {
        if (boundTexture == id) return;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, id);
        boundTexture = id;
    }

    // Level `level` of the bound texture; a new size allocates it anew.
    static void Upload(int level, int width, int height, const std::vector<uint8_t>& pixels,
                       bool resized) {
        if (resized)
            glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, width, height, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, pixels.data());
        else
            glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                            pixels.data());
    }

    // The alpha of a coverage-only texture as a one-byte texel that reads as white with that
    // alpha, as its four bytes would.
    static void UploadCoverage(const Texture& source, bool resized) {
        const std::vector<uint8_t>& pixels = source.Pixels();
        std::vector<uint8_t> coverage(pixels.size() / 4);
        for (size_t i = 0; i < coverage.size(); ++i) coverage[i] = pixels[i * 4 + 3];
        if (resized) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, source.Width(), source.Height(), 0, GL_RED,
                         GL_UNSIGNED_BYTE, coverage.data());
            const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
            glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        } else {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, source.Width(), source.Height(), GL_RED,
                            GL_UNSIGNED_BYTE, coverage.data());
        }
    }

    // The bound texture's smaller levels, made on the CPU (see MipChain.h).
    static void UploadMipLevels(const Texture& source, bool resized) {
        const std::vector<MipLevel> levels =
            BuildMipChain(source.Width(), source.Height(), source.Pixels());
        for (size_t i = 0; i < levels.size(); ++i)
            Upload(static_cast<int>(i + 1), levels[i].width, levels[i].height, levels[i].pixels,
                   resized);
    }

    GLuint TextureFor(const std::shared_ptr<Texture>* texture) {
        if (texture == nullptr || *texture == nullptr) return whiteTexture;
        const Texture& source = **texture;
        GpuTexture& entry = textures[source.Id()];
        const bool created = entry.id == 0;
        if (created) {
            glGenTextures(1, &entry.id);
            entry.source = *texture;
        }
        // Read every time, so a change of quality level refilters the textures it concerns.
        const int anisotropy = source.mipmaps ? QualitySettings::TextureAnisotropy() : 1;
        const bool stale = created || entry.version != source.Version() ||
                           entry.linear != source.linearFilter || entry.repeat != source.repeat ||
                           entry.mipmaps != source.mipmaps || entry.anisotropy != anisotropy;
        if (!stale) return entry.id;
        glActiveTexture(GL_TEXTURE0);
        boundTexture = entry.id;
        glBindTexture(GL_TEXTURE_2D, entry.id);
        const bool resized =
            created || entry.width != source.Width() || entry.height != source.Height();
        if (created || entry.version != source.Version()) {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            if (source.coverageOnly && !source.mipmaps)
                UploadCoverage(source, resized);
            else
                Upload(0, source.Width(), source.Height(), source.Pixels(), resized);
            if (source.mipmaps) UploadMipLevels(source, resized);
            entry.version = source.Version();
            entry.width = source.Width();
            entry.height = source.Height();
            // The driver holds its copy; a painted picture is painted again if ever read.
            (*texture)->DropPaintedPixels();
        } else if (source.mipmaps && !entry.mipmaps) {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            UploadMipLevels(source, true);
        }
        if (created || entry.linear != source.linearFilter || entry.repeat != source.repeat ||
            entry.mipmaps != source.mipmaps || entry.anisotropy != anisotropy) {
            const GLint filter = source.linearFilter ? GL_LINEAR : GL_NEAREST;
            const bool trilinear = anisotropy > 1;
            const GLint minFilter =
                !source.mipmaps ? filter
                : source.linearFilter
                    ? (trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                    : (trilinear ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
            if (maxAnisotropy > 1)
                glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                                std::min(static_cast<float>(anisotropy), maxAnisotropy));
            const GLint wrap = source.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
            entry.linear = source.linearFilter;
            entry.repeat = source.repeat;
            entry.mipmaps = source.mipmaps;
            entry.anisotropy = anisotropy;
        }
        return entry.id;
    }

    void ReleaseUnusedTextures() {
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.source.expired()) {
                glDeleteTextures(1, &it->second.id);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    void Pack(const DrawItem& item, Instance& out, bool outline) const {
        const Matrix4x4 toClip = sceneDraw.camera.viewProjection * item.localToWorld;
        std::memcpy(out.toClip, toClip.m, sizeof out.toClip);
        NormalMatrix(item.localToWorld.m, out.normal);
        const Material& m = *item.material;
        if (outline) {
            CopyColor(out.color, m.outlineColor);
            CopyColor(out.emission, {0, 0, 0, 1});
            const float extra[4] = {1, 1, m.outlineWidth, 0};
            std::memcpy(out.extra, extra, sizeof extra);
        } else {
            CopyColor(out.color, m.color);
            CopyColor(out.emission,
                      {m.emission.r, m.emission.g, m.emission.b, m.unlit ? 1.0f : 0.0f});
            const float extra[4] = {m.textureScale.x, m.textureScale.y, 0, 0};
            std::memcpy(out.extra, extra, sizeof extra);
        }
    }

    static bool Mirrored(const DrawItem& item) {
        const float* m = item.localToWorld.m;
        const Vector3 a{m[0], m[1], m[2]}, b{m[4], m[5], m[6]}, c{m[8], m[9], m[10]};
        return Vector3::Dot(a, Vector3::Cross(b, c)) < 0;
    }

    // Appends instances for `items` (taken in the given order) and their batches, merging
    // neighbours that share mesh, texture and handedness.
    void AddBatches(const std::vector<DrawItem>& items, const std::vector<size_t>* indices,
                    bool outline) {
        const size_t n = indices != nullptr ? indices->size() : items.size();
        const size_t passStart = batches.size();  // batches of earlier passes stay apart
        for (size_t k = 0; k < n; ++k) {
            const DrawItem& item = items[indices != nullptr ? (*indices)[k] : k];
            const std::shared_ptr<Texture>* texture =
                outline || item.material->texture == nullptr ? nullptr : &item.material->texture;
            const bool mirrored = Mirrored(item);
            instances.emplace_back();
            Pack(item, instances.back(), outline);
            const Texture* raw = texture != nullptr ? texture->get() : nullptr;
            if (batches.size() > passStart) {
                Batch& last = batches.back();
                const Texture* lastRaw = last.texture != nullptr ? last.texture->get() : nullptr;
                if (last.mesh == item.mesh && last.detail == item.detail && lastRaw == raw &&
                    last.mirrored == mirrored) {
                    ++last.count;
                    continue;
                }
            }
            batches.push_back({item.mesh, item.detail, texture, mirrored, instances.size() - 1, 1});
        }
    }

    static constexpr size_t FlushIndices = 96 * 1024;
    size_t indicesSinceFlush = 0;
    void DrawBatches(size_t from, size_t to, bool outline) {
        for (size_t i = from; i < to; ++i) {
            const Batch& b = batches[i];
            const GpuMesh& mesh =
                meshes[static_cast<size_t>(b.mesh)][static_cast<size_t>(b.detail)];
            if (outline) {
                // A closed shell shows its inflated back faces around the silhouette; an open
                // sheet has none, so it is drawn whole, pushed behind the sheet itself.
                if (mesh.closed) {
                    glEnable(GL_CULL_FACE);
                    glCullFace(GL_FRONT);
                    glDisable(GL_POLYGON_OFFSET_FILL);
                } else {
                    glDisable(GL_CULL_FACE);
                    glEnable(GL_POLYGON_OFFSET_FILL);
                    glPolygonOffset(1.0f, 4.0f);
                }
            }
            glFrontFace(b.mirrored ? GL_CCW : GL_CW);
            if (!outline) {
                const GLuint id = TextureFor(b.texture);
                if (!UseMeshProgram(id != whiteTexture)) continue;
                BindTexture(id);
            }
            glBindVertexArray(mesh.vao);
            // In slices, with a flush after every FlushIndices indices or so: the software
            // rasteriser then draws what it has while the next slice is being prepared,
            // instead of doing all the preparing and then all the drawing.
            const size_t perSlice =
                std::max<size_t>(1, FlushIndices / static_cast<size_t>(mesh.indexCount));
            for (size_t first = 0; first < b.count; first += perSlice) {
                const size_t count = std::min(perSlice, b.count - first);
                if (baseInstance) {
                    glDrawElementsInstancedBaseInstance(
                        GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                        static_cast<GLsizei>(count), static_cast<GLuint>(b.first + first));
                } else {
                    PointInstances(b.first + first);
                    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT,
                                            nullptr, static_cast<GLsizei>(count));
                }
                ++sceneDrawCalls;
                indicesSinceFlush += count * static_cast<size_t>(mesh.indexCount);
                if (indicesSinceFlush >= FlushIndices) {
                    glFlush();
                    indicesSinceFlush = 0;
                }
            }
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    void DrawScene(int width, int height, const Target& target, float detailScale) {
        glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
        glViewport(0, 0, target.width, target.height);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        CollectScene(width, height, sceneDraw, detailScale);
        const Color clear = sceneDraw.clearColor;
        glClearColor(clear.r, clear.g, clear.b, 1.0f);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (!sceneDraw.hasCamera) return;

        // Solid items grouped by mesh, handedness and texture, nearest first within a group
        // so hidden surfaces are rejected before shading.
        instances.clear();
        batches.clear();
        const auto& opaque = sceneDraw.opaque;
        order.resize(opaque.size());
        for (size_t i = 0; i < opaque.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(), [&opaque](size_t x, size_t y) {
            const DrawItem& a = opaque[x];
            const DrawItem& b = opaque[y];
            const Texture* ta = a.material->texture.get();
            const Texture* tb = b.material->texture.get();
            // Untextured first: they share one shader.
            if ((ta != nullptr) != (tb != nullptr)) return ta == nullptr;
            if (a.mesh != b.mesh) return a.mesh < b.mesh;
            if (a.detail != b.detail) return a.detail < b.detail;
            if (ta != tb) return std::less<const Texture*>()(ta, tb);
            return a.viewDepth < b.viewDepth;
        });
        AddBatches(opaque, &order, false);
        const size_t opaqueBatches = batches.size();

        outlined.clear();
        for (const auto* list : {&sceneDraw.opaque, &sceneDraw.transparent})
            for (const DrawItem& item : *list)
                if (item.material->outlineWidth > 0) outlined.push_back(item);
        std::stable_sort(outlined.begin(), outlined.end(),
                         [](const DrawItem& a, const DrawItem& b) {
                             return a.mesh != b.mesh ? a.mesh < b.mesh : a.detail < b.detail;
                         });
        AddBatches(outlined, nullptr, true);
        const size_t outlineBatches = batches.size();
        AddBatches(sceneDraw.transparent, nullptr, false);

        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)),
                     instances.data(), GL_STREAM_DRAW);

        ++frameNumber;
        lightCount = static_cast<int>(sceneDraw.lights.size());
        fog = sceneDraw.fog;
        currentProgram = nullptr;
        glActiveTexture(GL_TEXTURE0);

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        DrawBatches(0, opaqueBatches, false);

        if (outlineBatches > opaqueBatches) {
            glUseProgram(outlineProgram);
            currentProgram = nullptr;
            glUniform2f(lu.screenSize, static_cast<float>(width), static_cast<float>(height));
            DrawBatches(opaqueBatches, outlineBatches, true);
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
        }

        if (batches.size() > outlineBatches) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            DrawBatches(outlineBatches, batches.size(), false);
            glDepthMask(GL_TRUE);
        }
        glBindVertexArray(0);
    }

    void DrawOverlay(int width, int height, const DrawList2D& list) {
        glBindFramebuffer(GL_FRAMEBUFFER, frame.fbo);
        glViewport(0, 0, width, height);
        if (list.quads.empty()) return;
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(overlayPlainProgram);
        glUniform2f(ou.plainScreenSize, static_cast<float>(width), static_cast<float>(height));
        glUseProgram(overlayProgram);
        glUniform2f(ou.screenSize, static_cast<float>(width), static_cast<float>(height));
        glUniform1i(ou.texture, 0);

        // One draw for each run of quads that share a texture. Plain quads need no texel, so
        // they join whichever run they fall in, except that a large one keeps its run free of
        // textures. Clipping is done here, on the rectangles, so it never splits a run either.
        overlayVertices.clear();
        overlayRuns.clear();
        for (const Quad2D& q : list.quads) {
            Rect r = q.rect;
            Rect uv = q.uv;
            if (q.clipped && !ClipToRect(r, uv, q.clip)) continue;
            const bool plain = q.texture == nullptr;
            const GLuint texture = plain ? 0 : TextureFor(&q.texture);
            const bool largePlain = plain && r.width * r.height >= LargePlainQuadPixels;
            const OverlayRun* last = overlayRuns.empty() ? nullptr : &overlayRuns.back();
            const bool joins =
                last != nullptr &&
                (plain ? !largePlain || last->texture == 0
                       : last->texture == texture || (last->texture == 0 && !last->largePlain));
            if (!joins)
                overlayRuns.push_back({overlayVertices.size(), overlayVertices.size(), 0, false});
            OverlayRun& run = overlayRuns.back();
            if (run.texture == 0) run.texture = texture;
            run.largePlain = run.largePlain || largePlain;
            const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
            const float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.width, v1 = uv.y + uv.height;
            const Color c = q.color;
            const float glyph = q.alphaFromTexture && !plain ? 1.0f : 0.0f;
            const float flat = plain ? 1.0f : 0.0f;
            overlayVertices.push_back({x0, y0, u0, v0, c.r, c.g, c.b, c.a, glyph, flat});
            overlayVertices.push_back({x1, y0, u1, v0, c.r, c.g, c.b, c.a, glyph, flat});
            overlayVertices.push_back({x1, y1, u1, v1, c.r, c.g, c.b, c.a, glyph, flat});
            overlayVertices.push_back({x0, y1, u0, v1, c.r, c.g, c.b, c.a, glyph, flat});
            run.end = overlayVertices.size();
        }
        if (overlayVertices.empty()) return;

        EnsureOverlayIndices(overlayVertices.size() / 4);
        glBindVertexArray(overlayVao);
        glBindBuffer(GL_ARRAY_BUFFER, overlayVertexBuffer);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(overlayVertices.size() * sizeof(OverlayVertex)),
                     overlayVertices.data(), GL_STREAM_DRAW);
        GLuint program = overlayProgram;
        for (const OverlayRun& run : overlayRuns) {
            const GLuint wanted = run.texture != 0 ? overlayProgram : overlayPlainProgram;
            if (wanted != program) glUseProgram(wanted);
            program = wanted;
            if (run.texture != 0) BindTexture(run.texture);
            const size_t firstQuad = run.first / 4, quads = (run.end - run.first) / 4;
            // The vertex range lets the driver fetch only this run's vertices.
            glDrawRangeElements(GL_TRIANGLES, static_cast<GLuint>(run.first),
                                static_cast<GLuint>(run.end - 1), static_cast<GLsizei>(quads * 6),
                                GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(firstQuad * 6 * sizeof(uint32_t)));
            ++overlayDrawCalls;
        }
        glBindVertexArray(0);
    }

    // Cuts the rectangle (and its texture coordinates in proportion) to the clip rectangle;
    // false when nothing is left.
    static bool ClipToRect(Rect& r, Rect& uv, const Rect& clip) {
        const float x0 = std::max(r.x, clip.x), y0 = std::max(r.y, clip.y);
        const float x1 = std::min(r.x + r.width, clip.x + clip.width);
        const float y1 = std::min(r.y + r.height, clip.y + clip.height);
        if (x1 <= x0 || y1 <= y0 || r.width <= 0 || r.height <= 0) return false;
        const float su = uv.width / r.width, sv = uv.height / r.height;
        uv = {uv.x + (x0 - r.x) * su, uv.y + (y0 - r.y) * sv, (x1 - x0) * su, (y1 - y0) * sv};
        r = {x0, y0, x1 - x0, y1 - y0};
        return true;
    }

    // The fence after the last frame's commands. The next frame waits for it before it gives
    // commands of its own, so at most one frame is being drawn while the next one is prepared.
    // Without it a run that never waits for a display (offscreen) queues frame after frame: the
    // driver's memory grows with the queue and the drawing is paid in lumps, whenever the queue
    // is full or a read-back empties it.
    GLsync lastFrame = nullptr;
    void WaitForLastFrame() {
        if (lastFrame == nullptr) return;
        GLenum state = GL_TIMEOUT_EXPIRED;
        while (state == GL_TIMEOUT_EXPIRED)
            state = glClientWaitSync(lastFrame, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
        glDeleteSync(lastFrame);
        lastFrame = nullptr;
    }

    // The 3D view of this frame, into the frame image.
    void Render3D() {
        WaitForLastFrame();
        const int width = Screen::Width(), height = Screen::Height();
        sceneDrawCalls = 0;
        overlayDrawCalls = 0;
        boundTexture = 0;  // bindings are re-established each frame
        ResizeTarget(frame, width, height);
        const float scale = QualitySettings::RenderScale();
        const bool scaled = scale < 0.999f;
        if (scaled) {
            ResizeTarget(scene, std::max(1, static_cast<int>(std::lround(width * scale))),
                         std::max(1, static_cast<int>(std::lround(height * scale))));
        } else {
            DeleteTarget(scene);
        }
        DrawScene(width, height, scaled ? scene : frame, scaled ? scale : 1.0f);
        if (scaled) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, scene.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame.fbo);
            glBlitFramebuffer(0, 0, scene.width, scene.height, 0, 0, width, height,
                              GL_COLOR_BUFFER_BIT, GL_LINEAR);
        }
    }

    // The overlay over the 3D view, then the clean-up of the frame.
    void Render2D(const DrawList2D& overlay) {
        DrawOverlay(frame.width, frame.height, overlay);
        ReleaseUnusedTextures();
        drawn = true;
        lastFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        glFlush();
    }

    ~Impl() {
        if (lastFrame != nullptr) glDeleteSync(lastFrame);
        for (auto& levels : meshes)
            for (GpuMesh& m : levels) {
                glDeleteVertexArrays(1, &m.vao);
                glDeleteBuffers(1, &m.vertexBuffer);
                glDeleteBuffers(1, &m.indexBuffer);
            }
        glDeleteBuffers(1, &instanceBuffer);
        glDeleteVertexArrays(1, &overlayVao);
        glDeleteBuffers(1, &overlayVertexBuffer);
        glDeleteBuffers(1, &overlayIndexBuffer);
        glDeleteTextures(1, &whiteTexture);
        for (auto& [id, t] : textures) glDeleteTextures(1, &t.id);
        DeleteTarget(frame);
        DeleteTarget(scene);
        for (const MeshProgram& p : meshPrograms)
            if (p.id != 0) glDeleteProgram(p.id);
        if (outlineProgram != 0) glDeleteProgram(outlineProgram);
        if (overlayProgram != 0) glDeleteProgram(overlayProgram);
        if (overlayPlainProgram != 0) glDeleteProgram(overlayPlainProgram);
    }
};

// Freed memory the process keeps for the next frames rather than returning it (see below).
constexpr int FreedMemoryKept = 32 << 20;

GlRenderer::GlRenderer(Window& window) : impl_(std::make_unique<Impl>()) {
    // Mesa's software rasteriser allocates its per-frame binning memory anew every frame. By
    // default glibc hands freed memory at the top of the heap back to the kernel at once, and
    // the next frame faults it in again page by page: a third of a busy frame's time. Up to
    // FreedMemoryKept of freed memory stays in the process for that; with at most one frame
    // queued (the fence) a frame's binning memory fits in it. What a scene load frees beyond it
    // is returned then (see Display).
    mallopt(M_TRIM_THRESHOLD, FreedMemoryKept);
    impl_->window = &window;
    window.MakeCurrent();
    impl_->ready = impl_->Init();
}

GlRenderer::~GlRenderer() {
    impl_->window->MakeCurrent();
    impl_.reset();
}

int GlRenderer::FramesInFlight() const {
    Impl& i = *impl_;
    if (i.lastFrame == nullptr) return 0;
    GLint status = GL_SIGNALED;
    glGetSynciv(i.lastFrame, GL_SYNC_STATUS, 1, nullptr, &status);
    return status == GL_SIGNALED ? 0 : 1;
}

bool GlRenderer::IsReady() const {
    return impl_->ready;
}

void GlRenderer::Render() {
    if (!impl_->ready) {
        BuildOverlay(Screen::Width(), Screen::Height());
        return;
    }
    impl_->Render3D();
    BuildOverlay(impl_->frame.width, impl_->frame.height);
    impl_->Render2D(overlay_);
}

void GlRenderer::Present() {
    if (!impl_->ready || !impl_->drawn || impl_->window->Offscreen()) return;
    const Target& f = impl_->frame;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, f.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    const int w = impl_->window->Width(), h = impl_->window->Height();
    glBlitFramebuffer(0, 0, f.width, f.height, 0, 0, w, h, GL_COLOR_BUFFER_BIT,
                      w == f.width && h == f.height ? GL_NEAREST : GL_LINEAR);
    impl_->window->SwapBuffers();
}

std::shared_ptr<Texture> GlRenderer::ReadPixels() {
    if (!impl_->ready || !impl_->drawn) return nullptr;
    const Target& f = impl_->frame;
    auto image = Texture::Create(f.width, f.height);
    std::vector<uint8_t> rows(static_cast<size_t>(f.width) * f.height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, f.fbo);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, f.width, f.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // OpenGL returns the bottom row first. The frame is opaque: surfaces and blending leave
    // arbitrary values in the alpha channel, which a picture must not keep.
    const size_t stride = static_cast<size_t>(f.width) * 4;
    for (int y = 0; y < f.height; ++y)
        std::memcpy(image->Pixels().data() + static_cast<size_t>(y) * stride,
                    rows.data() + static_cast<size_t>(f.height - 1 - y) * stride, stride);
    std::vector<uint8_t>& pixels = image->Pixels();
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return image;
}

void GlRenderer::Finish() {
    if (!impl_->ready) return;
    glFinish();
    impl_->WaitForLastFrame();
}

int GlRenderer::LastSceneDrawCalls() const {
    return impl_->sceneDrawCalls;
}
int GlRenderer::LastOverlayDrawCalls() const {
    return impl_->overlayDrawCalls;
}
int GlRenderer::LastDrawCalls() const {
    return impl_->sceneDrawCalls + impl_->overlayDrawCalls;
}

}  // namespace engine
