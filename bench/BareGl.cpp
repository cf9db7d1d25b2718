// The bare OpenGL program: its window and context, shader, buffers and the per-item draws.
#include "BareGl.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <array>
#include <cstring>
#include <map>
#include <vector>

#include "engine/render/Mesh.h"

namespace bench {
namespace {

// Open builds a hidden window, a frame buffer and one shader program; Load turns a collected scene
// into a flat list of items with their matrices worked out; DrawFrame walks that list in two
// passes. Impl holds the GL names and two caches, so meshes and textures uploaded by one Load are
// reused by the next. The items point into the mesh cache and hold no reference to the scene, so
// DrawFrame does not need it. The camera is baked into the items, so a moved camera needs another
// Load.
constexpr const char* VertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uMvp;
uniform mat3 uNormalMatrix;
uniform vec2 uUvScale;
out vec3 vNormal;
out vec2 vUv;
void main() {
    gl_Position = uMvp * vec4(aPosition, 1.0);
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uUvScale;
}
)";

// uLightDirection points the way the light travels, hence the minus, and must have unit length as
// it is not normalised here. With direction (0, -1, 0), a normal of (0, 1, 0) gives a factor of 1,
// one tilted by 60 degrees 0.5, and one facing down 0, which leaves the ambient colour alone.
constexpr const char* FragmentSource = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 light = uAmbient + uLightColor * max(dot(n, -uLightDirection), 0.0);
    vec4 t = texture(uTexture, vUv);
    fragColor = vec4(uColor.rgb * t.rgb * light, uColor.a * t.a);
}
)";

// The compile status is not read here: a shader that failed to compile makes the link fail, and
// Open checks that.
GLuint Compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

struct Mesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei count = 0;
};

// One draw call's values, copied out of the scene by Add. The mesh points into Impl::meshes, so an
// item must not outlive that map.
struct Item {
    const Mesh* mesh;
    GLuint texture;
    float mvp[16];
    float normal[9];
    float color[4];
    float uvScale[2];
    bool transparent;
};

}  // namespace

struct BareGlProgram::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    int width = 0, height = 0;
    GLuint fbo = 0, color = 0, depth = 0, program = 0, white = 0;
    GLint mvp = -1, normal = -1, uvScale = -1, colour = -1, lightDirection = -1, lightColor = -1,
          ambient = -1, texture = -1;
    // Keyed by primitive type and detail. Items keep pointers to the values, which a std::map
    // leaves in place as more are inserted; a container that moves its elements would break them.
    std::map<std::pair<int, int>, Mesh> meshes;
    std::map<const engine::Texture*, GLuint> textures;
    std::vector<Item> items;
    float clear[3] = {0, 0, 0};
    // The light's direction, then its colour. The starting colour is black, so until a scene
    // brings a light only the ambient colour shows.
    float light[6] = {0, 0, 1, 0, 0, 0};
    float ambientColor[3] = {0, 0, 0};

    // The lookup inserts an empty Mesh for a new key, and a vao of 0 marks it as not yet uploaded.
    // Later calls with the same type and detail return the same pointer without touching GL.
    const Mesh* MeshFor(engine::PrimitiveType type, int detail) {
        Mesh& m = meshes[{static_cast<int>(type), detail}];
        if (m.vao != 0) return &m;
        const engine::MeshData& data = engine::PrimitiveMesh(type, detail);
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.vertices.size() * sizeof(engine::MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &m.indices);
        // The vertex array records this binding, so it has to be bound already; Draw then binds
        // the vertex array alone.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        const auto stride = static_cast<GLsizei>(sizeof(engine::MeshVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(engine::MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(engine::MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(engine::MeshVertex, uv)));
        glBindVertexArray(0);
        m.count = static_cast<GLsizei>(data.indices.size());
        return &m;
    }

    // Uploads each texture once, keyed by its address, with 0 meaning not uploaded yet. A null
    // source gets the white texture, so the shader needs no untextured case.
    GLuint TextureFor(const engine::Texture* source) {
        if (source == nullptr) return white;
        GLuint& id = textures[source];
        if (id != 0) return id;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, source->Width(), source->Height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, source->Pixels().data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        return id;
    }

    // Needs this program's context current, since it may upload. The item's material must not be
    // null, though its texture may be.
    void Add(const engine::DrawItem& d, const engine::Matrix4x4& viewProjection) {
        Item item{};
        item.mesh = MeshFor(d.mesh, d.detail);
        item.texture = TextureFor(d.material->texture.get());
        const engine::Matrix4x4 mvpMatrix = viewProjection * d.localToWorld;
        std::memcpy(item.mvp, mvpMatrix.m, sizeof item.mvp);
        // The upper 3x3 of the model matrix carries the normals: the shapes here are scaled
        // alike along each axis, or flat, so the shader's normalise is all they need.
        const float* m = d.localToWorld.m;
        // The matrix is stored column by column, so this takes the first three numbers of each of
        // the first three columns. It skips m[3], m[7] and m[11], and the last column with the
        // translation, which must not turn a normal.
        const float n[9] = {m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]};
        std::memcpy(item.normal, n, sizeof n);
        const engine::Color c = d.material->color;
        const float colorValues[4] = {c.r, c.g, c.b, c.a};
        std::memcpy(item.color, colorValues, sizeof colorValues);
        item.uvScale[0] = d.material->textureScale.x;
        item.uvScale[1] = d.material->textureScale.y;
        // The colour's alpha alone decides the pass, not the scene list the item came from or its
        // texture's alpha: 1.0 is drawn solid, 0.99 is blended.
        item.transparent = c.a < 1.0f;
        items.push_back(item);
    }

    void Draw(const Item& item) {
        glUniformMatrix4fv(mvp, 1, GL_FALSE, item.mvp);
        glUniformMatrix3fv(normal, 1, GL_FALSE, item.normal);
        glUniform4fv(colour, 1, item.color);
        glUniform2fv(uvScale, 1, item.uvScale);
        glBindTexture(GL_TEXTURE_2D, item.texture);
        glBindVertexArray(item.mesh->vao);
        // The index type must match the uint16_t data MeshFor uploads. The null pointer is offset
        // 0 in the vertex array's index buffer.
        glDrawElements(GL_TRIANGLES, item.mesh->count, GL_UNSIGNED_SHORT, nullptr);
    }
};

std::unique_ptr<BareGlProgram> BareGlProgram::Open(int width, int height) {
    // SDL picks its video driver when the video subsystem starts, so the hint has to come first.
    // Likewise, the GL attributes below must be set before the window and context are made.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // From here on a failed step can just return null: the destructor releases whatever was made
    // and balances the SDL_InitSubSystem above.
    auto program = std::unique_ptr<BareGlProgram>(new BareGlProgram());
    program->impl_ = std::make_unique<Impl>();
    Impl& p = *program->impl_;
    p.width = width;
    p.height = height;
    p.window = SDL_CreateWindow("bare", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (p.window != nullptr) p.context = SDL_GL_CreateContext(p.window);
    if (p.context == nullptr) return nullptr;
    SDL_GL_MakeCurrent(p.window, p.context);

    glGenFramebuffers(1, &p.fbo);
    glGenRenderbuffers(1, &p.color);
    glGenRenderbuffers(1, &p.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, p.color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, p.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, p.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, p.color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, p.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return nullptr;

    p.program = glCreateProgram();
    const GLuint vs = Compile(GL_VERTEX_SHADER, VertexSource);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, FragmentSource);
    glAttachShader(p.program, vs);
    glAttachShader(p.program, fs);
    glLinkProgram(p.program);
    // Deleting an attached shader only marks it; it lives on until the program lets go of it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(p.program, GL_LINK_STATUS, &linked);
    if (!linked) return nullptr;
    const auto at = [&p](const char* name) { return glGetUniformLocation(p.program, name); };
    p.mvp = at("uMvp");
    p.normal = at("uNormalMatrix");
    p.uvScale = at("uUvScale");
    p.colour = at("uColor");
    p.lightDirection = at("uLightDirection");
    p.lightColor = at("uLightColor");
    p.ambient = at("uAmbient");
    p.texture = at("uTexture");

    glGenTextures(1, &p.white);
    glBindTexture(GL_TEXTURE_2D, p.white);
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter reads mipmaps, and this texture has a single level: without
    // this setting it would be incomplete and sample as black instead of white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return program;
}

// The context goes before the window it was made for. Buffers, textures and the shader program are
// not deleted singly; they go with the context.
BareGlProgram::~BareGlProgram() {
    if (!impl_) return;
    if (impl_->context != nullptr) SDL_GL_DeleteContext(impl_->context);
    if (impl_->window != nullptr) SDL_DestroyWindow(impl_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void BareGlProgram::MakeCurrent() {
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
}

// Replaces the item list but keeps the caches. The context must be current before the first Add,
// and solid and see-through items keep the scene's order within their lists.
void BareGlProgram::Load(const engine::SceneDraw& scene) {
    MakeCurrent();
    Impl& p = *impl_;
    p.items.clear();
    for (const engine::DrawItem& d : scene.opaque) p.Add(d, scene.camera.viewProjection);
    for (const engine::DrawItem& d : scene.transparent) p.Add(d, scene.camera.viewProjection);
    p.clear[0] = scene.clearColor.r;
    p.clear[1] = scene.clearColor.g;
    p.clear[2] = scene.clearColor.b;
    if (!scene.lights.empty()) {
        const engine::DirectionalLight& l = scene.lights.front();
        const float values[6] = {l.direction.x, l.direction.y, l.direction.z,
                                 l.color.r,     l.color.g,     l.color.b};
        std::memcpy(p.light, values, sizeof values);
    }
    p.ambientColor[0] = scene.ambient.r;
    p.ambientColor[1] = scene.ambient.g;
    p.ambientColor[2] = scene.ambient.b;
}

void BareGlProgram::DrawFrame() {
    MakeCurrent();
    Impl& p = *impl_;
    glBindFramebuffer(GL_FRAMEBUFFER, p.fbo);
    glViewport(0, 0, p.width, p.height);
    glClearColor(p.clear[0], p.clear[1], p.clear[2], 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The engine's meshes wind clockwise as seen from outside in its left-handed world.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glUseProgram(p.program);
    // Uniforms are set on the program in use, so these calls must follow glUseProgram. They hold
    // for the whole frame; Draw sets those that change per item.
    glUniform3fv(p.lightDirection, 1, p.light);
    glUniform3fv(p.lightColor, 1, p.light + 3);
    glUniform3fv(p.ambient, 1, p.ambientColor);
    glUniform1i(p.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    drawCalls_ = 0;
    for (const Item& item : p.items)
        if (!item.transparent) {
            p.Draw(item);
            ++drawCalls_;
        }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // See-through items are still tested against the solid ones' depth but write none, so one
    // drawn first does not hide another behind it. With alpha 0.25, a red of 1 over 0.4 gives 0.25
    // + 0.3 = 0.55.
    glDepthMask(GL_FALSE);
    for (const Item& item : p.items)
        if (item.transparent) {
            p.Draw(item);
            ++drawCalls_;
        }
    // glClear obeys the depth mask, so with writes left off the next frame would start with this
    // frame's depths.
    glDepthMask(GL_TRUE);
    glFinish();
}

}  // namespace bench
