/*
 * Stacks a controller bar over a plot view and keeps the two on the same scene and view node. The
 * scene reaches both through the ksdlSceneChanged signal, while the view node is handed to each
 * directly. The view is the one place the current node is read back from, so the widget stores no
 * node of its own. The generic accessors for node, view and controller forward to the
 * plot-specific ones.
 */
#include "qKSDLPlotWidget.h"

#include "qKSDLPlotView.h"
#include "qKSDLPlotViewControllerWidget.h"

#include <vtkKSDLPlotViewNode.h>

#include <QDebug>
#include <QVBoxLayout>

//-----------------------------------------------------------------------------
class qKSDLPlotWidgetPrivate : public QObject
{
  Q_DECLARE_PUBLIC(qKSDLPlotWidget);

protected:
  qKSDLPlotWidget* const q_ptr;

public:
  explicit qKSDLPlotWidgetPrivate(qKSDLPlotWidget& object)
    : q_ptr(&object)
  {
  }
  void init();

  // Both are Qt children of the public widget, which deletes them; init() sets them once and the
  // methods use them without a null test.
  qKSDLPlotView* PlotView = nullptr;
  qKSDLPlotViewControllerWidget* PlotController = nullptr;
};

//-----------------------------------------------------------------------------
void qKSDLPlotWidgetPrivate::init()
{
  Q_Q(qKSDLPlotWidget);
  // Passing the widget to the layout's constructor installs the layout, so no setLayout() call is
  // needed.
  QVBoxLayout* layout = new QVBoxLayout(q);
  layout->setSpacing(0);
  layout->setContentsMargins(0, 0, 0, 0);

  this->PlotController = new qKSDLPlotViewControllerWidget(q);
  this->PlotController->setObjectName("PlotController");
  layout->addWidget(this->PlotController);

  this->PlotView = new qKSDLPlotView(q);
  this->PlotView->setObjectName("PlotView");
  this->PlotView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  layout->addWidget(this->PlotView);

  // The controller needs the view to act on, so this comes after both exist and before any scene
  // or node can arrive.
  this->PlotController->setPlotView(this->PlotView);

  // Slots run in the order of connection, so at a scene change the view gets the new scene before
  // the controller does.
  QObject::connect(q, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->PlotView, SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(q, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->PlotController, SLOT(setKSDLScene(vtkKSDLScene*)));
}

//-----------------------------------------------------------------------------
qKSDLPlotWidget::qKSDLPlotWidget(QWidget* parent)
  : Superclass(parent)
  , plot_d_ptr(new qKSDLPlotWidgetPrivate(*this))
{
  Q_D(qKSDLPlotWidget);
  d->init();
}

//-----------------------------------------------------------------------------
qKSDLPlotWidget::~qKSDLPlotWidget()
{
  Q_D(qKSDLPlotWidget);
  // The children still exist here, as the QWidget base destructor deletes them later. Taking the
  // scene away first lets both drop it while this widget and its private part are whole.
  d->PlotView->setKSDLScene(nullptr);
  d->PlotController->setKSDLScene(nullptr);
}

//-----------------------------------------------------------------------------
void qKSDLPlotWidget::setKSDLPlotViewNode(vtkKSDLPlotViewNode* newPlotViewNode)
{
  Q_D(qKSDLPlotWidget);
  d->PlotView->setKSDLPlotViewNode(newPlotViewNode);
  d->PlotController->setKSDLPlotViewNode(newPlotViewNode);
}

//-----------------------------------------------------------------------------
void qKSDLPlotWidget::setKSDLAbstractViewNode(vtkKSDLAbstractViewNode* newViewNode)
{
  vtkKSDLPlotViewNode* plotViewNode = vtkKSDLPlotViewNode::SafeDownCast(newViewNode);
  // A null node is a valid request to detach and passes without a warning; the warning is for a
  // node of another type.
  if (newViewNode && !plotViewNode)
  {
    qWarning() << "virtual void qKSDLPlotWidget::setKSDLAbstractViewNode(vtkKSDLAbstractViewNode *)"
               << " failed: Invalid view node type " << newViewNode->GetClassName()
               << ". Expected node type: vtkKSDLPlotViewNode";
  }
  // After the warning this still runs with null, so a node of the wrong type detaches the current
  // plot view node instead of leaving it in place.
  this->setKSDLPlotViewNode(plotViewNode);
}

//-----------------------------------------------------------------------------
vtkKSDLPlotViewNode* qKSDLPlotWidget::ksdlPlotViewNode() const
{
  Q_D(const qKSDLPlotWidget);
  return d->PlotView->ksdlPlotViewNode();
}

//-----------------------------------------------------------------------------
vtkKSDLAbstractViewNode* qKSDLPlotWidget::ksdlAbstractViewNode() const
{
  return this->ksdlPlotViewNode();
}

//-----------------------------------------------------------------------------
qKSDLPlotView* qKSDLPlotWidget::plotView() const
{
  Q_D(const qKSDLPlotWidget);
  return d->PlotView;
}

//-----------------------------------------------------------------------------
QWidget* qKSDLPlotWidget::viewWidget() const
{
  return this->plotView();
}

//-----------------------------------------------------------------------------
qKSDLPlotViewControllerWidget* qKSDLPlotWidget::plotController() const
{
  Q_D(const qKSDLPlotWidget);
  return d->PlotController;
}

//-----------------------------------------------------------------------------
qKSDLViewControllerBar* qKSDLPlotWidget::controllerWidget() const
{
  return this->plotController();
}
