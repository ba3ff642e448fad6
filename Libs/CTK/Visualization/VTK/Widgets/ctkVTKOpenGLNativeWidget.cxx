#include "ctkVTKOpenGLNativeWidget.h"

#include <QResizeEvent>

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkNew.h>
#include <vtkOpenGLFramebufferObject.h>
#include <vtkOpenGLState.h>
#include <vtkType.h>

// The OpenGL loader VTK draws through keeps its entry points in variables;
// its header cannot be included after Qt's OpenGL headers.
extern "C" PFNGLBLITFRAMEBUFFERPROC __glewBlitFramebuffer;
extern "C" PFNGLDRAWRANGEELEMENTSPROC __glewDrawRangeElements;

namespace
{
/// The blit the views' paints go through while their picture is copied into
/// the widget's framebuffer, and how deep paints are nested.
PFNGLBLITFRAMEBUFFERPROC PictureBlit = nullptr;
int PaintDepth = 0;

/// VTK's Qt adapter copies the view's picture into the widget's framebuffer
/// with linear filtering, even when both are the same size. A software
/// renderer cannot serve a filtered blit as a copy: it compiles a drawing
/// shader for it in each view's own context (about 50 ms per view at the
/// first paint). At one to one, linear filtering samples texel centres and
/// gives the same pixels as a nearest copy, so ask for that.
void APIENTRY blitCopyingAtOneToOne(GLint srcX0, GLint srcY0, GLint srcX1, GLint srcY1, GLint dstX0, GLint dstY0,
  GLint dstX1, GLint dstY1, GLbitfield mask, GLenum filter)
{
  if (filter == GL_LINEAR && srcX1 - srcX0 == dstX1 - dstX0 && srcY1 - srcY0 == dstY1 - dstY0)
  {
    filter = GL_NEAREST;
  }
  PictureBlit(srcX0, srcY0, srcX1, srcY1, dstX0, dstY0, dstX1, dstY1, mask, filter);
}

/// The indexed draw the views' renders go through, how deep renders are
/// nested, the indices drawn since the driver was last flushed, and how many
/// flushes the renders asked for.
PFNGLDRAWRANGEELEMENTSPROC ViewDraw = nullptr;
int RenderDepth = 0;
long long PendingIndices = 0;
unsigned long long BatchesHandedOn = 0;

/// A software renderer bins every triangle of a frame before it rasterizes
/// any: a frame of many small models (500 spheres are about half a million
/// triangles) holds about 70 MiB of binned triangles until the frame is
/// flushed, and the freed memory stays in the heap afterwards. Handing the
/// draws on every 10,000 triangles keeps a few MiB binned at a time; the
/// driver draws them in the same order, into the same pixels. A hardware
/// driver takes a flush as a hint.
void APIENTRY drawInBatches(GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type, const void* indices)
{
  ViewDraw(mode, start, end, count, type, indices);
  PendingIndices += count;
  if (PendingIndices >= ctkVTKOpenGLNativeWidget::IndicesPerBatch)
  {
    PendingIndices = 0;
    ++BatchesHandedOn;
    glFlush();
  }
}

/// Puts drawInBatches() in place of the loader's indexed draw for the
/// outermost render (a render may render another view), once the entry
/// points are known; the end of that render puts the loader's back, unless a
/// context set up during the render loaded them again.
void renderStarts(vtkObject*, unsigned long, void*, void*)
{
  if (RenderDepth++ == 0 && __glewDrawRangeElements && __glewDrawRangeElements != drawInBatches)
  {
    ViewDraw = __glewDrawRangeElements;
    __glewDrawRangeElements = drawInBatches;
    PendingIndices = 0;
  }
}

void renderEnds(vtkObject*, unsigned long, void*, void*)
{
  if (RenderDepth > 0 && --RenderDepth == 0 && __glewDrawRangeElements == drawInBatches)
  {
    __glewDrawRangeElements = ViewDraw;
  }
}

/// Times a view's window let its resolve framebuffer's buffers go.
unsigned long long ResolveBuffersReleased = 0;

/// The render window of a view. Besides the framebuffer VTK renders into and
/// the one it shows, its window keeps a third one of the window's size (a
/// colour and a depth buffer) to resolve a multisampled picture into before
/// reading it. The views render without multisampling, and then nothing reads
/// through it; a software renderer still holds its memory (about 1.4 MB a
/// view of 500 x 370). Its buffers are let go after every start of a render
/// that does not multisample, and made again, at the window's size, before a
/// render that does. The window answers to its base class's name.
class ViewRenderWindow : public vtkGenericOpenGLRenderWindow
{
public:
  static ViewRenderWindow* New()
  {
    auto* window = new ViewRenderWindow;
    window->InitializeObjectBase();
    return window;
  }

  void Start() override
  {
    this->Superclass::Start();
    vtkOpenGLFramebufferObject* resolve = this->ResolveFramebuffer;
    if (!resolve || !resolve->GetFBOIndex())
    {
      return;
    }
    const bool multisampled = this->RenderFramebuffer && this->RenderFramebuffer->GetMultiSamples() > 1;
    const int colours = resolve->GetNumberOfColorAttachments();
    if (multisampled == (colours > 0))
    {
      return;
    }
    vtkOpenGLState* state = this->GetState();
    state->PushFramebufferBindings();
    resolve->Bind();
    if (multisampled)
    {
      const int* size = this->RenderFramebuffer->GetLastSize();
      resolve->PopulateFramebuffer(size[0], size[1], true, 1, VTK_UNSIGNED_CHAR, true, 32, 0,
        this->StencilCapable != 0);
    }
    else
    {
      resolve->RemoveColorAttachments(static_cast<unsigned int>(colours));
      resolve->RemoveDepthAttachment();
      ++ResolveBuffersReleased;
    }
    state->PopFramebufferBindings();
  }

protected:
  ViewRenderWindow() = default;
  ~ViewRenderWindow() override = default;
};
} // namespace

//----------------------------------------------------------------------------
ctkVTKOpenGLNativeWidget::ctkVTKOpenGLNativeWidget(QWidget* parent, Qt::WindowFlags f)
  : QVTKOpenGLNativeWidget(parent, f)
{
  vtkNew<ViewRenderWindow> renderWindow;
  this->setRenderWindow(renderWindow);
  vtkNew<vtkCallbackCommand> starts;
  starts->SetCallback(renderStarts);
  renderWindow->AddObserver(vtkCommand::StartEvent, starts);
  vtkNew<vtkCallbackCommand> ends;
  ends->SetCallback(renderEnds);
  renderWindow->AddObserver(vtkCommand::EndEvent, ends);
  // VTK's Qt adapter makes the copied picture opaque by clearing the alpha
  // of the widget's framebuffer to one after each copy; the window then
  // composes the widget's texture as opaque. A clear through a colour mask
  // is no plain fill for a software renderer: it compiles a drawing shader
  // for it in each view's own context (about 6 ms per view at the first
  // paint). A framebuffer without alpha reads as opaque everywhere: the
  // same pixels on screen and in grabs, and the masked clear has nothing
  // to write.
  this->setTextureFormat(GL_RGB8);
}

//----------------------------------------------------------------------------
ctkVTKOpenGLNativeWidget::~ctkVTKOpenGLNativeWidget() = default;

//----------------------------------------------------------------------------
unsigned long long ctkVTKOpenGLNativeWidget::batchesHandedOn()
{
  return BatchesHandedOn;
}

//----------------------------------------------------------------------------
unsigned long long ctkVTKOpenGLNativeWidget::resolveBuffersReleased()
{
  return ResolveBuffersReleased;
}

//----------------------------------------------------------------------------
void ctkVTKOpenGLNativeWidget::resizeEvent(QResizeEvent* event)
{
  this->QVTKOpenGLNativeWidget::resizeEvent(event);
  emit this->resized(event->size());
}

//----------------------------------------------------------------------------
void ctkVTKOpenGLNativeWidget::paintGL()
{
  // Only the outermost paint swaps the blit in (a render may paint another
  // view), and only once the OpenGL entry points are known.
  const bool swap = PaintDepth == 0 && __glewBlitFramebuffer && __glewBlitFramebuffer != blitCopyingAtOneToOne;
  if (swap)
  {
    PictureBlit = __glewBlitFramebuffer;
    __glewBlitFramebuffer = blitCopyingAtOneToOne;
  }
  ++PaintDepth;
  this->QVTKOpenGLNativeWidget::paintGL();
  --PaintDepth;
  // A context set up during the paint loads the entry points again: keep
  // what it loaded.
  if (swap && __glewBlitFramebuffer == blitCopyingAtOneToOne)
  {
    __glewBlitFramebuffer = PictureBlit;
  }
}
