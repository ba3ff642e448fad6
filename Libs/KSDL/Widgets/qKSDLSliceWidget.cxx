/*
 * Joins a controller bar, a thin vertical slider and a slice view into one slice viewer. Set-up
 * hands the bar's slice logic to the other two, so that sliders, mouse interaction and drawing act
 * on the same slice. From then on the view reports its size to the bar in device pixels, and both
 * controllers ask the view to render. Setting a slice node passes it to all three parts and sizes
 * the slice from the view. Most of the remaining methods forward to the bar, the view or the base
 * class.
 */
#include "qKSDLSliceWidget_p.h"

#include "qKSDLSliceControllerWidget.h"
#include "qKSDLSliceVerticalControllerWidget.h"
#include "qKSDLSliceView.h"

#include <vtkKSDLDisplayableManagerGroup.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceLogic.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLSliceViewInteractorStyle.h>

#include <QApplication>
#include <QDebug>
#include <QMainWindow>
#include <QWindow>

#include <cmath>

//-----------------------------------------------------------------------------
qKSDLSliceWidgetPrivate::qKSDLSliceWidgetPrivate(qKSDLSliceWidget& object)
  : q_ptr(&object)
{
}

//-----------------------------------------------------------------------------
qKSDLSliceWidgetPrivate::~qKSDLSliceWidgetPrivate() = default;

//-----------------------------------------------------------------------------
void qKSDLSliceWidgetPrivate::init()
{
  Q_Q(qKSDLSliceWidget);
  // Creates the bar, the vertical controller and the view, which the lines below use without
  // checks.
  this->setupUi(q);

  // The bar's logic is the one shared by the whole widget.
  vtkKSDLSliceLogic* logic = this->SliceController->sliceLogic();
  // Given before any node or scene reaches the vertical controller, which would otherwise make a
  // logic of its own and move a slice that nobody sees.
  this->SliceVerticalController->setSliceLogic(logic);
  this->SliceView->interactorObserver()->SetSliceLogic(logic);
  // The volume slice manager draws the logic's composited slice image.
  this->SliceView->displayableManagerGroup()->SetViewLogic(logic);

  // Resizes reach the bar through setSliceViewSize(), which converts them to device pixels; a
  // direct connection would pass Qt's logical size.
  connect(this->SliceView, SIGNAL(resized(QSize)), this, SLOT(setSliceViewSize(QSize)));
  connect(this->SliceController, SIGNAL(imageDataConnectionChanged(vtkAlgorithmOutput*)), this,
    SLOT(setImageDataConnection(vtkAlgorithmOutput*)));
  connect(this->SliceController, SIGNAL(renderRequested()), this->SliceView, SLOT(scheduleRender()));
  connect(this->SliceVerticalController, SIGNAL(renderRequested()), this->SliceView, SLOT(scheduleRender()));
  // Applies the stored starting orientation, so that one of the two offset sliders is shown and
  // the other hidden from the beginning.
  q->setSliceOffsetSliderOrientation(this->SliceOffsetSliderOrientation);
}

//-----------------------------------------------------------------------------
QSize qKSDLSliceWidgetPrivate::deviceSize(const QSize& size, double devicePixelRatio)
{
  // Rounded to the nearest pixel, since a fractional ratio seldom gives whole numbers: 301 x 200
  // at a ratio of 1.5 is 451.5 x 300 and becomes 452 x 300. A plain cast would cut it to 451.
  return QSize(static_cast<int>(std::round(size.width() * devicePixelRatio)),
    static_cast<int>(std::round(size.height() * devicePixelRatio)));
}

//-----------------------------------------------------------------------------
void qKSDLSliceWidgetPrivate::setSliceViewSize(const QSize& size)
{
  this->SliceController->setSliceViewSize(deviceSize(size, this->SliceView->devicePixelRatioF()));
}

//-----------------------------------------------------------------------------
void qKSDLSliceWidgetPrivate::resetSliceViewSize()
{
  // For changes that bring no resize of the view. When a 400 x 300 view moves from a screen with
  // ratio 1 to one with ratio 2, its Qt size stays the same but the slice needs 800 x 600.
  this->setSliceViewSize(this->SliceView->size());
}

//-----------------------------------------------------------------------------
void qKSDLSliceWidgetPrivate::endProcessing()
{
  // A batch, such as loading a scene, can leave the slice with dimensions that do not fit this
  // view, so the current size is sent again at its end.
  this->setSliceViewSize(this->SliceView->size());
}

//-----------------------------------------------------------------------------
void qKSDLSliceWidgetPrivate::setImageDataConnection(vtkAlgorithmOutput* connection)
{
  // The view's volume slice manager shows the slice logic's output already
  // (it observes the logic); the lightbox would draw the same image a second
  // time, so the output is not handed to it.
  Q_UNUSED(connection);
  this->SliceView->scheduleRender();
}

//-----------------------------------------------------------------------------
qKSDLSliceWidget::qKSDLSliceWidget(QWidget* parent)
  : Superclass(parent)
  , slice_d_ptr(new qKSDLSliceWidgetPrivate(*this))
{
  Q_D(qKSDLSliceWidget);
  // The constructor that takes a private object does not call init(); a subclass using it has to
  // do so once its own private part is ready.
  d->init();
}

//-----------------------------------------------------------------------------
qKSDLSliceWidget::qKSDLSliceWidget(qKSDLSliceWidgetPrivate* pimpl, QWidget* parent)
  : Superclass(parent)
  , slice_d_ptr(pimpl)
{
}

//-----------------------------------------------------------------------------
qKSDLSliceWidget::~qKSDLSliceWidget()
{
  Q_D(qKSDLSliceWidget);
  // Unbind the managers before the nodes may go.
  d->SliceView->setKSDLSliceNode(nullptr);
}

//-----------------------------------------------------------------------------
void qKSDLSliceWidget::setKSDLScene(vtkKSDLScene* newScene)
{
  Q_D(qKSDLSliceWidget);
  // Read before the base class call, after which ksdlScene() gives the new scene and the old
  // connection could no longer be found.
  vtkKSDLScene* oldScene = this->ksdlScene();
  if (newScene == oldScene)
  {
    return;
  }
  this->Superclass::setKSDLScene(newScene);
  d->qvtkReconnect(oldScene, newScene, vtkKSDLScene::EndBatchProcessEvent, d, SLOT(endProcessing()));
}

//-----------------------------------------------------------------------------
void qKSDLSliceWidget::setKSDLSliceNode(vtkKSDLSliceNode* newSliceNode)
{
  Q_D(qKSDLSliceWidget);
  // The bar comes first and the vertical controller then sets the same node on the logic they
  // share. The view follows, so its managers are bound to a node the logic already has.
  d->SliceController->setKSDLSliceNode(newSliceNode);
  d->SliceVerticalController->setKSDLSliceNode(newSliceNode);
  d->SliceView->setKSDLSliceNode(newSliceNode);
  // Without a node there is no slice to size.
  if (newSliceNode)
  {
    // A node set on a widget that is shown already gets no resize of the
    // view: size it from the view now.
    d->resetSliceViewSize();
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliceWidget::setKSDLAbstractViewNode(vtkKSDLAbstractViewNode* newViewNode)
{
  // The cast gives null for a node of another type. The widget then warns and drops its present
  // node as well, instead of continuing to show it; a null argument does the same without the
  // warning.
  vtkKSDLSliceNode* sliceNode = vtkKSDLSliceNode::SafeDownCast(newViewNode);
  if (newViewNode && !sliceNode)
  {
    qWarning() << "virtual void qKSDLSliceWidget::setKSDLAbstractViewNode(vtkKSDLAbstractViewNode *)"
               << " failed: Invalid view node type " << newViewNode->GetClassName()
               << ". Expected node type: vtkKSDLSliceNode";
  }
  this->setKSDLSliceNode(sliceNode);
}

//-----------------------------------------------------------------------------
void qKSDLSliceWidget::showEvent(QShowEvent* event)
{
  Q_D(qKSDLSliceWidget);
  this->Superclass::showEvent(event);
  // Watches the main window because moving it to another screen can change the pixel ratio without
  // resizing the view.
  for (QWidget* widget : QApplication::topLevelWidgets())
  {
    if (auto* mainWindow = qobject_cast<QMainWindow*>(widget))
    {
      // A window has no handle until its native window is created. In that case nothing is
      // connected now, and the next show event tries again.
      if (mainWindow->windowHandle())
      {
        // This runs at every show, so the connection is made unique; otherwise one screen change
        // would reset the size once for each earlier show.
        connect(mainWindow->windowHandle(), SIGNAL(screenChanged(QScreen*)), d, SLOT(resetSliceViewSize()),
          Qt::UniqueConnection);
      }
      // The search ends at the first main window found, whether or not it had a handle.
      break;
    }
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliceWidget::setSliceOffsetSliderOrientation(Qt::Orientation orientation)
{
  Q_D(qKSDLSliceWidget);
  d->SliceOffsetSliderOrientation = orientation;
  // The two conditions are opposites, so one offset slider is shown at a time: Qt::Horizontal
  // shows the bar's and hides the vertical controller, Qt::Vertical does the reverse.
  d->SliceController->setShowSliceOffsetSlider(orientation == Qt::Horizontal);
  d->SliceVerticalController->setShowSliceOffsetSlider(orientation != Qt::Horizontal);
}

//-----------------------------------------------------------------------------
Qt::Orientation qKSDLSliceWidget::sliceOffsetSliderOrientation() const
{
  Q_D(const qKSDLSliceWidget);
  return d->SliceOffsetSliderOrientation;
}

// Delegations ----------------------------------------------------------------

qKSDLSliceControllerWidget* qKSDLSliceWidget::sliceController() const
{
  Q_D(const qKSDLSliceWidget);
  return d->SliceController;
}

qKSDLViewControllerBar* qKSDLSliceWidget::controllerWidget() const
{
  return this->sliceController();
}

qKSDLSliceVerticalControllerWidget* qKSDLSliceWidget::sliceVerticalController() const
{
  Q_D(const qKSDLSliceWidget);
  return d->SliceVerticalController;
}

vtkKSDLSliceNode* qKSDLSliceWidget::ksdlSliceNode() const
{
  Q_D(const qKSDLSliceWidget);
  // Asked from the bar, not from the view; setKSDLSliceNode() gives both the same node.
  return d->SliceController->ksdlSliceNode();
}

vtkKSDLAbstractViewNode* qKSDLSliceWidget::ksdlAbstractViewNode() const
{
  return this->ksdlSliceNode();
}

vtkKSDLSliceLogic* qKSDLSliceWidget::sliceLogic() const
{
  Q_D(const qKSDLSliceWidget);
  return d->SliceController->sliceLogic();
}

vtkKSDLAbstractLogic* qKSDLSliceWidget::logic() const
{
  return this->sliceLogic();
}

QString qKSDLSliceWidget::sliceOrientation() const
{
  Q_D(const qKSDLSliceWidget);
  return d->SliceController->sliceOrientation();
}

void qKSDLSliceWidget::setSliceOrientation(const QString& orientation)
{
  Q_D(qKSDLSliceWidget);
  d->SliceController->setSliceOrientation(orientation);
}

vtkAlgorithmOutput* qKSDLSliceWidget::imageDataConnection() const
{
  Q_D(const qKSDLSliceWidget);
  return d->SliceController->imageDataConnection();
}

void qKSDLSliceWidget::setImageDataConnection(vtkAlgorithmOutput* newImageDataConnection)
{
  Q_D(qKSDLSliceWidget);
  // The bar's imageDataConnectionChanged signal is wired to the private slot of the same name,
  // which schedules a render and does not use the connection itself.
  d->SliceController->setImageDataConnection(newImageDataConnection);
}

vtkKSDLSliceCompositeNode* qKSDLSliceWidget::ksdlSliceCompositeNode() const
{
  Q_D(const qKSDLSliceWidget);
  return d->SliceController->ksdlSliceCompositeNode();
}

vtkInteractorObserver* qKSDLSliceWidget::interactorStyle() const
{
  Q_D(const qKSDLSliceWidget);
  // This is the style installed on the interactor, not the slice-view style that handles mouse and
  // keys; that one comes from sliceView()->interactorObserver().
  return d->SliceView->interactorStyle();
}

vtkCornerAnnotation* qKSDLSliceWidget::overlayCornerAnnotation() const
{
  Q_D(const qKSDLSliceWidget);
  return d->SliceView->overlayCornerAnnotation();
}

void qKSDLSliceWidget::setSliceLogics(vtkCollection* logics)
{
  Q_D(qKSDLSliceWidget);
  // Goes to the bar alone; the vertical controller works with the one shared logic.
  d->SliceController->setSliceLogics(logics);
}

qKSDLSliceView* qKSDLSliceWidget::sliceView() const
{
  Q_D(const qKSDLSliceWidget);
  return d->SliceView;
}

QWidget* qKSDLSliceWidget::viewWidget() const
{
  return this->sliceView();
}

void qKSDLSliceWidget::fitSliceToBackground()
{
  Q_D(qKSDLSliceWidget);
  d->SliceController->fitSliceToBackground();
}

QString qKSDLSliceWidget::sliceViewName() const
{
  Q_D(const qKSDLSliceWidget);
  // The name is kept by the bar, whereas the label and the colour below go through the base class.
  return d->SliceController->sliceViewName();
}

void qKSDLSliceWidget::setSliceViewName(const QString& name)
{
  Q_D(qKSDLSliceWidget);
  d->SliceController->setSliceViewName(name);
}

QString qKSDLSliceWidget::sliceViewLabel() const
{
  return this->viewLabel();
}

void qKSDLSliceWidget::setSliceViewLabel(const QString& label)
{
  this->setViewLabel(label);
}

QColor qKSDLSliceWidget::sliceViewColor() const
{
  return this->viewColor();
}

void qKSDLSliceWidget::setSliceViewColor(const QColor& color)
{
  this->setViewColor(color);
}
