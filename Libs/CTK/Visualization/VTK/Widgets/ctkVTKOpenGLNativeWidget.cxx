#include "ctkVTKOpenGLNativeWidget.h"

#include <QResizeEvent>

#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkNew.h>

// The OpenGL loader VTK draws through keeps its entry points in variables;
// its header cannot be included after Qt's OpenGL headers.
extern "C" PFNGLBLITFRAMEBUFFERPROC __glewBlitFramebuffer;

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
} // namespace

//----------------------------------------------------------------------------
ctkVTKOpenGLNativeWidget::ctkVTKOpenGLNativeWidget(QWidget* parent, Qt::WindowFlags f)
  : QVTKOpenGLNativeWidget(parent, f)
{
  vtkNew<vtkGenericOpenGLRenderWindow> renderWindow;
  this->setRenderWindow(renderWindow);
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
