// scratch: cost model of llvmpipe
#include <epoxy/gl.h>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>
#include <algorithm>
#include <functional>
#include "engine/backend/window.h"
using namespace hn;
const char* MESHFS = R"XX(#version 330 core
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTexture;
uniform bool uFlipV;
uniform vec4 uBaseColor;
uniform vec3 uEmission;
uniform bool uUnlit;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec4 uLightPosType[8];   // xyz position, w type: 0 directional, 1 point, 2 spot
uniform vec4 uLightDirRange[8];  // xyz direction of travel, w range
uniform vec4 uLightColor[8];     // rgb colour times intensity
uniform vec2 uLightCone[8];      // cosines of the outer and inner half angles
uniform vec3 uCameraPos;
uniform vec4 uFog;               // rgb colour, a density (0: off)
void main() {
    vec2 uv = uFlipV ? vec2(vUv.x, 1.0 - vUv.y) : vUv;
    vec4 albedo = uBaseColor * texture(uTexture, uv) * vColor;
    vec3 color = albedo.rgb;
    if (!uUnlit) {
        float len = length(vNormal);
        bool hasNormal = len > 0.5;
        vec3 n = hasNormal ? vNormal / len : vec3(0.0);
        if (!gl_FrontFacing) n = -n;
        vec3 light = uAmbient;
        for (int i = 0; i < uLightCount; ++i) {
            vec3 l;
            float att = 1.0;
            int type = int(uLightPosType[i].w + 0.5);
            if (type == 0) {
                l = -uLightDirRange[i].xyz;
            } else {
                vec3 d = uLightPosType[i].xyz - vWorldPos;
                float dist = length(d);
                l = d / max(dist, 1e-4);
                float x = dist / max(uLightDirRange[i].w, 1e-4);
                float window = clamp(1.0 - x * x * x * x, 0.0, 1.0);
                att = window * window / (1.0 + 25.0 * x * x);
                if (type == 2) att *= smoothstep(uLightCone[i].x, uLightCone[i].y, dot(-l, uLightDirRange[i].xyz));
            }
            float ndl = hasNormal ? max(dot(n, l), 0.0) : 1.0;
            light += uLightColor[i].rgb * (ndl * att);
        }
        color *= light;
    }
    color += uEmission;
    if (uFog.a > 0.0) color = mix(uFog.rgb, color, exp(-uFog.a * length(vWorldPos - uCameraPos)));
    fragColor = vec4(color, albedo.a);
}
)XX";

// Compiles one shader. A failure prints the log, cut to 2000 bytes, and the source, and the shader
// is still returned, so the run goes on.
static GLuint sh(GLenum t, const char* s){GLuint x=glCreateShader(t);glShaderSource(x,1,&s,nullptr);glCompileShader(x);GLint ok;glGetShaderiv(x,GL_COMPILE_STATUS,&ok);if(!ok){char l[2000];glGetShaderInfoLog(x,2000,nullptr,l);printf("ERR %s\n%s\n",l,s);}return x;}
// Attribute locations are fixed in the vertex shader's layout, so one vertex array serves every
// program built here.
static GLuint prog(const char* vs,const char* fs){GLuint p=glCreateProgram();glAttachShader(p,sh(GL_VERTEX_SHADER,vs));glAttachShader(p,sh(GL_FRAGMENT_SHADER,fs));glLinkProgram(p);return p;}
// Shared by all the tests; a fragment shader may leave outputs unread. Positions go straight to
// clip space, so the quad fills the viewport whatever the camera uniform says. For lighting and
// fog the quad lies at z = 2 and spans -3 to 3, with its normal facing the camera at z = -1.
const char* VS = R"(#version 330 core
layout(location=0) in vec2 aPos; layout(location=1) in vec2 aUv; layout(location=2) in vec4 aColor;
out vec2 vUv; out vec4 vColor; out vec3 vWorldPos; out vec3 vNormal;
void main(){ vUv=aUv; vColor=aColor; vWorldPos=vec3(aPos*3.0, 2.0); vNormal=vec3(0.0,0.0,-1.0); gl_Position=vec4(aPos,0.5,1.0);} )";
// Runs f 60 times and returns the median in milliseconds. GL may put work off until later, so
// glFinish inside the timed span is what makes the drawing count. The median keeps one-off costs,
// such as those of a first draw, out of the result.
double timeit(const std::function<void()>& f){ std::vector<double> t; for(int i=0;i<60;++i){auto a=std::chrono::steady_clock::now(); f(); glFinish(); t.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now()-a).count());} std::sort(t.begin(),t.end()); return t[t.size()/2]*1000;}
int main(){
  // Vertical sync and the frame cap are off so that neither adds waiting time.
  std::string err; WindowConfig c; c.vsync=false; c.frameRateCap=0; auto w=Window::create(c,err); if(!w){printf("%s\n",err.c_str());return 1;}
  printf("%s\n", w->glDescription().c_str());
  // Four corners of eight floats each: position, texture coordinate and a white colour. The v
  // coordinate is 1 at the bottom and 0 at the top.
  float v[]={-1,-1,0,1, 1,1,1,1,  1,-1,1,1, 1,1,1,1,  1,1,1,0, 1,1,1,1,  -1,1,0,0, 1,1,1,1};
  unsigned idx[]={0,1,2,0,2,3};
  GLuint vao,vbo,ebo; glGenVertexArrays(1,&vao); glBindVertexArray(vao); glGenBuffers(1,&vbo); glBindBuffer(GL_ARRAY_BUFFER,vbo); glBufferData(GL_ARRAY_BUFFER,sizeof v,v,GL_STATIC_DRAW);
  // The index buffer binding is stored in the bound vertex array, so the array has to be bound
  // before this.
  glGenBuffers(1,&ebo); glBindBuffer(GL_ELEMENT_ARRAY_BUFFER,ebo); glBufferData(GL_ELEMENT_ARRAY_BUFFER,sizeof idx,idx,GL_STATIC_DRAW);
  // Eight floats make the stride of 32 bytes; the coordinate starts after two floats at byte 8 and
  // the colour after four at byte 16.
  glEnableVertexAttribArray(0); glVertexAttribPointer(0,2,GL_FLOAT,0,32,(void*)0); glEnableVertexAttribArray(1); glVertexAttribPointer(1,2,GL_FLOAT,0,32,(void*)8); glEnableVertexAttribArray(2); glVertexAttribPointer(2,4,GL_FLOAT,0,32,(void*)16);
  // Gives varying texels, alpha included; the pattern of bytes 0, 37, 74, 111 and so on repeats
  // after 64 texels.
  std::vector<uint8_t> px(128*128*4); for(size_t i=0;i<px.size();++i) px[i]=(i*37)&255;
  GLuint tex; glGenTextures(1,&tex); glBindTexture(GL_TEXTURE_2D,tex); glTexImage2D(GL_TEXTURE_2D,0,GL_RGBA8,128,128,0,GL_RGBA,GL_UNSIGNED_BYTE,px.data());
  // Only level 0 is uploaded. The default minifying filter expects mipmaps, and without them the
  // texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D,GL_TEXTURE_MIN_FILTER,GL_LINEAR); glTexParameteri(GL_TEXTURE_2D,GL_TEXTURE_MAG_FILTER,GL_LINEAR);
  glViewport(0,0,1280,720);
  // The cost of measuring with no work at all, which is part of every other figure.
  printf("finish only %.3f\n", timeit([]{}));
  printf("clear color %.3f\n", timeit([]{glClearColor(0,0,0,1);glClear(GL_COLOR_BUFFER_BIT);}));
  printf("clear color+depth %.3f\n", timeit([]{glClearColor(0,0,0,1);glClear(GL_COLOR_BUFFER_BIT|GL_DEPTH_BUFFER_BIT);}));
  printf("clear depth %.3f\n", timeit([]{glClear(GL_DEPTH_BUFFER_BIT);}));
  printf("clear c+d+s %.3f\n", timeit([]{glClear(GL_COLOR_BUFFER_BIT|GL_DEPTH_BUFFER_BIT|GL_STENCIL_BUFFER_BIT);}));
  printf("clear d+s %.3f\n", timeit([]{glClear(GL_DEPTH_BUFFER_BIT|GL_STENCIL_BUFFER_BIT);}));
  // Clears obey the scissor box but not the viewport, so this one touches only 8 by 8 pixels.
  glEnable(GL_SCISSOR_TEST); glScissor(0,0,8,8);
  printf("clear tiny scissor %.3f\n", timeit([]{glClear(GL_COLOR_BUFFER_BIT);}));
  // A box as large as the viewport shows whether having the scissor test on changes the cost of a
  // clear.
  glScissor(0,0,1280,720);
  printf("clear scissored full c+d %.3f\n", timeit([]{glClear(GL_COLOR_BUFFER_BIT|GL_DEPTH_BUFFER_BIT);}));
  glDisable(GL_SCISSOR_TEST);
  {
    // An offscreen target of the same size, with colour and depth but no stencil. Binding its
    // colour texture replaces `tex`, which is why the later tests bind `tex` again.
    GLuint fbo,ct,db; glGenFramebuffers(1,&fbo); glBindFramebuffer(GL_FRAMEBUFFER,fbo); glGenTextures(1,&ct); glBindTexture(GL_TEXTURE_2D,ct); glTexImage2D(GL_TEXTURE_2D,0,GL_RGBA8,1280,720,0,GL_RGBA,GL_UNSIGNED_BYTE,nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER,GL_COLOR_ATTACHMENT0,GL_TEXTURE_2D,ct,0); glGenRenderbuffers(1,&db); glBindRenderbuffer(GL_RENDERBUFFER,db); glRenderbufferStorage(GL_RENDERBUFFER,GL_DEPTH_COMPONENT24,1280,720); glFramebufferRenderbuffer(GL_FRAMEBUFFER,GL_DEPTH_ATTACHMENT,GL_RENDERBUFFER,db);
    printf("fbo clear c %.3f\n", timeit([]{glClear(GL_COLOR_BUFFER_BIT);}));
    printf("fbo clear c+d %.3f\n", timeit([]{glClear(GL_COLOR_BUFFER_BIT|GL_DEPTH_BUFFER_BIT);}));
    // Reading and drawing are bound apart so the blit copies from the offscreen target to the
    // window. Equal rectangles mean no scaling.
    glBindFramebuffer(GL_READ_FRAMEBUFFER,fbo); glBindFramebuffer(GL_DRAW_FRAMEBUFFER,0);
    printf("blit fbo->default %.3f\n", timeit([]{glBlitFramebuffer(0,0,1280,720,0,0,1280,720,GL_COLOR_BUFFER_BIT,GL_NEAREST);}));
    // Sets both bindings back to the window, which the tests below draw to.
    glBindFramebuffer(GL_FRAMEBUFFER,0);
  }
  struct F{const char* name; const char* fs; bool blend; int filter; bool depth;};
  // The samplers are never set and so read texture unit 0, where `tex` is bound. The bool `f` is
  // never set either and stays false: the flip choice is in the shader, but the coordinate is not
  // flipped.
  std::vector<F> fs = {
   {"const",  "#version 330 core\nout vec4 o; void main(){o=vec4(0.3,0.4,0.5,1.0);}", false, GL_LINEAR,false},
   {"const blend",  "#version 330 core\nout vec4 o; void main(){o=vec4(0.3,0.4,0.5,0.5);}", true, GL_LINEAR,false},
   {"vcolor", "#version 330 core\nin vec4 vColor; out vec4 o; void main(){o=vColor;}", false, GL_LINEAR,false},
   {"vcolor blend", "#version 330 core\nin vec4 vColor; out vec4 o; void main(){o=vColor;}", true, GL_LINEAR,false},
   {"tex lin", "#version 330 core\nin vec2 vUv; uniform sampler2D t; out vec4 o; void main(){o=texture(t,vUv);}", false, GL_LINEAR,false},
   {"tex lin blend", "#version 330 core\nin vec2 vUv; uniform sampler2D t; out vec4 o; void main(){o=texture(t,vUv);}", true, GL_LINEAR,false},
   {"tex near blend", "#version 330 core\nin vec2 vUv; uniform sampler2D t; out vec4 o; void main(){o=texture(t,vUv);}", true, GL_NEAREST,false},
   {"tex*vcol blend", "#version 330 core\nin vec2 vUv; in vec4 vColor; uniform sampler2D t; out vec4 o; void main(){o=texture(t,vUv)*vColor;}", true, GL_LINEAR,false},
   {"tex*vcol flip blend (ui)", "#version 330 core\nin vec2 vUv; in vec4 vColor; uniform sampler2D t; uniform bool f; out vec4 o; void main(){o=texture(t,f?vec2(vUv.x,1.0-vUv.y):vUv)*vColor;}", true, GL_LINEAR,false},
   {"tex*vcol flip blend near (ui)", "#version 330 core\nin vec2 vUv; in vec4 vColor; uniform sampler2D t; uniform bool f; out vec4 o; void main(){o=texture(t,f?vec2(vUv.x,1.0-vUv.y):vUv)*vColor;}", true, GL_NEAREST,false},
   {"tex*vcol flip noblend", "#version 330 core\nin vec2 vUv; in vec4 vColor; uniform sampler2D t; uniform bool f; out vec4 o; void main(){o=texture(t,f?vec2(vUv.x,1.0-vUv.y):vUv)*vColor;}", false, GL_LINEAR,false},
   {"const depth", "#version 330 core\nout vec4 o; void main(){o=vec4(0.3,0.4,0.5,1.0);}", false, GL_LINEAR,true},
  };
  // Times a clear plus `layers` full-screen quads, then the clear alone, and divides the
  // difference: 3.5 ms against 0.5 ms with 3 layers is 1.0 ms per layer. Blending and the depth
  // test are off, so no quad is rejected because of the one before it.
  auto meshTest=[&](const char* name, const std::string& src, int lights, bool fog, int layers){
    GLuint p=prog(VS,src.c_str()); glUseProgram(p); glDisable(GL_BLEND); glDisable(GL_DEPTH_TEST);
    // A uniform that a variant no longer uses has location -1, and GL ignores values set there, so
    // one list of calls suits all the shaders.
    auto L=[&](const char* n){return glGetUniformLocation(p,n);};
    glBindTexture(GL_TEXTURE_2D,tex);
    // Uniforms go to the program in use, so this must follow glUseProgram. uUnlit and uEmission
    // are left at zero, which keeps the lighting path on.
    glUniform4f(L("uBaseColor"),0.5,0.5,0.5,1); glUniform3f(L("uAmbient"),0.1,0.1,0.1); glUniform1i(L("uLightCount"),lights);
    // Four floats per light, the last one its type: the first light is directional, the others are
    // point lights.
    float pt[32]={0,0,0,0, 0,1,1,1, 1,0,1,1, 0,0,1,1, -1,0,1,1, 0,-1,1,1, 0,0,0,1, 0,0,0,1};
    // Direction (0, 0, 1) runs against the quad's normal, so the directional light hits it head
    // on; the range is 5.
    float dr[32]; for(int i=0;i<8;++i){dr[i*4]=0;dr[i*4+1]=0;dr[i*4+2]=1;dr[i*4+3]=5;}
    float col[32]; for(int i=0;i<32;++i) col[i]=0.3f;
    glUniform4fv(L("uLightPosType"),8,pt); glUniform4fv(L("uLightDirRange"),8,dr); glUniform4fv(L("uLightColor"),8,col);
    // A density of 0 skips the fog branch. With 0.1, the middle of the quad, 3 units from the
    // camera, keeps exp(-0.3), about 74 percent, of its own colour.
    glUniform4f(L("uFog"),0.1,0.1,0.1,fog?0.1f:0.0f); glUniform3f(L("uCameraPos"),0,0,-1);
    double t=timeit([&]{glClear(GL_COLOR_BUFFER_BIT|GL_DEPTH_BUFFER_BIT|GL_STENCIL_BUFFER_BIT);for(int k=0;k<layers;++k)glDrawElements(GL_TRIANGLES,6,GL_UNSIGNED_INT,0);});
    double t0=timeit([&]{glClear(GL_COLOR_BUFFER_BIT|GL_DEPTH_BUFFER_BIT|GL_STENCIL_BUFFER_BIT);});
    printf("%-40s %.3f per layer (t %.3f t0 %.3f)\n", name, (t-t0)/layers, t, t0);
  };
  {
    std::string base = MESHFS;
    // Replaces the first match only. If the text isn't found, the shader comes back unchanged, so
    // after a NOFIND line the next figure is that of the full shader.
    auto rep=[&](std::string s, const std::string& a, const std::string& b){ auto i=s.find(a); if(i==std::string::npos){printf("NOFIND %s\n",a.c_str());return s;} return s.replace(i,a.size(),b);};
    // The light count passed below is 6, but with this bound the loop body never runs.
    std::string noLoop = rep(base, "for (int i = 0; i < uLightCount; ++i)", "for (int i = 0; i < 0; ++i)");
    meshTest("mesh no loop", noLoop, 6, true, 3);
    // The bare brace keeps the block balanced, so the lighting code runs without the test.
    std::string noUnlitBranch = rep(base, "if (!uUnlit) {", "{");
    meshTest("mesh no unlit branch", noUnlitBranch, 0, true, 3);
    std::string noFog = rep(base, "if (uFog.a > 0.0) color", "if (false) color");
    meshTest("mesh no fog", noFog, 0, true, 3);
    // A constant white takes the place of the texture read, and the rest of the shader stays as it
    // was.
    std::string noTex = rep(base, "texture(uTexture, uv)", "vec4(1.0)");
    meshTest("mesh no tex", noTex, 0, true, 3);
    std::string noGlFront = rep(base, "if (!gl_FrontFacing) n = -n;", "");
    meshTest("mesh no frontfacing", noGlFront, 0, true, 3);
    // The least a textured mesh needs, as a lower bound for the variants above.
    meshTest("trivial", "#version 330 core\nin vec2 vUv; in vec4 vColor; uniform sampler2D uTexture; uniform vec4 uBaseColor; out vec4 fragColor; void main(){fragColor=uBaseColor*texture(uTexture,vUv)*vColor;}", 0, true, 3);
  }
  meshTest("mesh 0 light nofog", MESHFS, 0, false, 3);
  meshTest("mesh 1 light fog", MESHFS, 1, true, 3);
  // Repeats the measurement from two lines up; the gap between the two shows how much the figures
  // vary within a run.
  meshTest("mesh 0 light nofog", MESHFS, 0, false, 3);
  for (auto& f : fs) {
    GLuint p=prog(VS,f.fs); glUseProgram(p);
    // Filters are stored in the texture, not the program, so each entry sets its own or it would
    // inherit the last one's.
    glBindTexture(GL_TEXTURE_2D,tex); glTexParameteri(GL_TEXTURE_2D,GL_TEXTURE_MIN_FILTER,f.filter); glTexParameteri(GL_TEXTURE_2D,GL_TEXTURE_MAG_FILTER,f.filter);
    // Blending is context state that outlives the entry, so it's switched off explicitly when not
    // wanted. Colour is mixed by the source alpha, while alpha itself is added with a factor of
    // one.
    if(f.blend){glEnable(GL_BLEND);glBlendFuncSeparate(GL_SRC_ALPHA,GL_ONE_MINUS_SRC_ALPHA,GL_ONE,GL_ONE_MINUS_SRC_ALPHA);} else glDisable(GL_BLEND);
    // The quads all have the same depth, so LEQUAL lets each layer pass; GL's default, LESS, would
    // reject every one after the first.
    if(f.depth){glEnable(GL_DEPTH_TEST);glDepthFunc(GL_LEQUAL);} else glDisable(GL_DEPTH_TEST);
    // The clear also resets depth, so the first quad passes the depth test in each run.
    double t1=timeit([&]{glClear(GL_COLOR_BUFFER_BIT|GL_DEPTH_BUFFER_BIT);glDrawElements(GL_TRIANGLES,6,GL_UNSIGNED_INT,0);});
    double t4=timeit([&]{glClear(GL_COLOR_BUFFER_BIT|GL_DEPTH_BUFFER_BIT);for(int k=0;k<4;++k)glDrawElements(GL_TRIANGLES,6,GL_UNSIGNED_INT,0);});
    // The clear and the finish are in both times and cancel out, leaving three layers: 1.2 ms for
    // one and 3.0 ms for four gives 0.6 ms per layer.
    printf("%-32s 1x %.3f  4x %.3f  per layer %.3f\n", f.name, t1, t4, (t4-t1)/3);
  }
}
