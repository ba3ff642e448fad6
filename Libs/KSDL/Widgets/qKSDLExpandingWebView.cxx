/*
 * Web view that rewrites its page whenever the scene finishes a batch process. The private object
 * observes the scene and calls back updateWidgetFromKSDL(); setting a scene only moves the
 * observations and emits ksdlSceneChanged(), without loading the page itself.
 */
#include "qKSDLExpandingWebView.h"
#include "qKSDLExpandingWebView_p.h"

#include <vtkKSDLScene.h>

#include <QUrl>

const char* htmlPreamble = "<!DOCTYPE html><html><head><title>Scene</title></head><body>";
const char* htmlPostscript = "</body></html>";

//-----------------------------------------------------------------------------
qKSDLExpandingWebViewPrivate::qKSDLExpandingWebViewPrivate(qKSDLExpandingWebView& object)
  : q_ptr(&object)
{
}

//-----------------------------------------------------------------------------
void qKSDLExpandingWebViewPrivate::init()
{
  // Runs from the public constructor's body, when the web view base is already built and can be
  // sized, filled and shown.
  Q_Q(qKSDLExpandingWebView);
  q->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  q->setHtml(QString(), QUrl());
  q->show();
}

//-----------------------------------------------------------------------------
void qKSDLExpandingWebViewPrivate::setKSDLScene(vtkKSDLScene* scene)
{
  // Both reconnects need the previous scene to release it, so the member is overwritten last.
  this->qvtkReconnect(this->KSDLScene, scene, vtkKSDLScene::StartBatchProcessEvent, this, SLOT(startProcessing()));
  this->qvtkReconnect(this->KSDLScene, scene, vtkKSDLScene::EndBatchProcessEvent, this, SLOT(endProcessing()));
  this->KSDLScene = scene;
}

//-----------------------------------------------------------------------------
void qKSDLExpandingWebViewPrivate::startProcessing() {}

//-----------------------------------------------------------------------------
void qKSDLExpandingWebViewPrivate::endProcessing()
{
  Q_Q(qKSDLExpandingWebView);
  q->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
qKSDLExpandingWebView::qKSDLExpandingWebView(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLExpandingWebViewPrivate(*this))
{
  Q_D(qKSDLExpandingWebView);
  d->init();
}

//-----------------------------------------------------------------------------
qKSDLExpandingWebView::~qKSDLExpandingWebView()
{
  Q_D(qKSDLExpandingWebView);
  if (d->KSDLScene)
  {
    // Disconnects while the private object still exists, then tells listeners that the scene is
    // gone; without a scene there is no signal.
    d->setKSDLScene(nullptr);
    emit this->ksdlSceneChanged(nullptr);
  }
}

//-----------------------------------------------------------------------------
vtkKSDLScene* qKSDLExpandingWebView::ksdlScene() const
{
  Q_D(const qKSDLExpandingWebView);
  return d->KSDLScene;
}

//-----------------------------------------------------------------------------
QSize qKSDLExpandingWebView::sizeHint() const
{
  // An invalid size tells Qt's layouts that no size is preferred, leaving it to the Expanding
  // policy set in init().
  return QSize(-1, -1);
}

//-----------------------------------------------------------------------------
void qKSDLExpandingWebView::setKSDLScene(vtkKSDLScene* newScene)
{
  Q_D(qKSDLExpandingWebView);
  if (newScene == d->KSDLScene)
  {
    return;
  }
  d->setKSDLScene(newScene);
  // Emitted after the switch, so a receiver calling ksdlScene() already gets the new scene.
  emit this->ksdlSceneChanged(newScene);
}

//-----------------------------------------------------------------------------
void qKSDLExpandingWebView::updateWidgetFromKSDL()
{
  Q_D(qKSDLExpandingWebView);
  // A batch that ends while the widget is disabled leaves the page as it was.
  if (!d->KSDLScene || !this->isEnabled())
  {
    return;
  }
  // The two pointers are not const themselves and may be set to null, which counts as empty text
  // here.
  const QString html =
    QString::fromUtf8(htmlPreamble ? htmlPreamble : "") + QString::fromUtf8(htmlPostscript ? htmlPostscript : "");
  this->setHtml(html, QUrl());
  // Makes the view visible again if it had been hidden since the last update.
  this->show();
}
