/*
 * Keeps one map entry for a slice, 3D or plot view node and puts the controller built for it into
 * the panel section of its class. Three paths keep the map up to date: setKSDLScene walks the
 * scene, the node events follow single additions and removals, and the end of a batch compares the
 * map with the scene, because the event slots ignore what happens inside a batch. Building a
 * controller needs the application's layout manager, which supplies the view widgets and their
 * logics. A layout change creates and deletes nothing; it shows or hides controllers that exist.
 */
#include "qTarnelViewControllersModuleWidget.h"

#include "ui_qTarnelViewControllersModuleWidget.h"

#include <qTarnelApplication.h>
#include <qTarnelLayoutManager.h>

#include <qKSDLPlotView.h>
#include <qKSDLPlotViewControllerWidget.h>
#include <qKSDLPlotWidget.h>
#include <qKSDLSliceControllerWidget.h>
#include <qKSDLSliceWidget.h>
#include <qKSDLThreeDView.h>
#include <qKSDLThreeDViewControllerWidget.h>
#include <qKSDLThreeDWidget.h>

#include <vtkKSDLLayoutLogic.h>
#include <vtkKSDLPlotViewNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLViewNode.h>

#include <vtkCollection.h>
#include <vtkSmartPointer.h>

#include <QDebug>

#include <map>

namespace
{
const char* const NoControllerMessage =
  "qTarnelViewControllersModuleWidgetPrivate::removeController - Node has no Controller managed by this module.";
} // namespace

//-----------------------------------------------------------------------------
class qTarnelViewControllersModuleWidgetPrivate : public Ui_qTarnelViewControllersModuleWidget
{
  Q_DECLARE_PUBLIC(qTarnelViewControllersModuleWidget);

protected:
  // Back pointer behind Q_Q, through which createController hands the panel's scene to the 3D and
  // plot controllers.
  qTarnelViewControllersModuleWidget* const q_ptr;

public:
  explicit qTarnelViewControllersModuleWidgetPrivate(qTarnelViewControllersModuleWidget& object)
    : q_ptr(&object)
  {
  }

  void createController(vtkKSDLNode* node, qTarnelLayoutManager* layoutManager);
  void removeController(vtkKSDLNode* node);
  /// The layout of the section that holds controllers of \a node's class.
  QLayout* controllersLayout(vtkKSDLNode* node) const;

  /// The view nodes with the controller made for each (null when none could
  /// be made). The map holds the nodes alive while they have an entry.
  std::map<vtkSmartPointer<vtkKSDLNode>, QWidget*> Controllers;
};

//-----------------------------------------------------------------------------
QLayout* qTarnelViewControllersModuleWidgetPrivate::controllersLayout(vtkKSDLNode* node) const
{
  if (vtkKSDLSliceNode::SafeDownCast(node))
  {
    return this->SliceControllersLayout;
  }
  if (vtkKSDLViewNode::SafeDownCast(node))
  {
    return this->ThreeDViewControllersLayout;
  }
  if (vtkKSDLPlotViewNode::SafeDownCast(node))
  {
    return this->PlotViewControllersLayout;
  }
  // For a node of another class removeController skips the layout step but still deletes the
  // widget.
  return nullptr;
}

//-----------------------------------------------------------------------------
void qTarnelViewControllersModuleWidgetPrivate::createController(vtkKSDLNode* node, qTarnelLayoutManager* layoutManager)
{
  Q_Q(qTarnelViewControllersModuleWidget);
  // One controller per node: setKSDLScene can meet nodes that already have an entry, and a second
  // widget would replace the first in the map while the first stayed in the panel.
  if (this->Controllers.find(node) != this->Controllers.end())
  {
    qDebug() << "qTarnelViewControllersModuleWidgetPrivate::createController - Node already added to module";
    return;
  }
  QWidget* widget = nullptr;
  if (vtkKSDLSliceNode* sliceNode = vtkKSDLSliceNode::SafeDownCast(node))
  {
    // The section's button is the parent, so Qt deletes the controller with the panel unless
    // removeController has done it earlier. The map does not own the widgets.
    qKSDLSliceControllerWidget* controller = new qKSDLSliceControllerWidget(this->SliceControllersCollapsibleButton);
    controller->setKSDLSliceNode(sliceNode);
    controller->setLayoutBehavior(qKSDLViewControllerBar::Panel);
    controller->setSliceLogics(layoutManager->ksdlSliceLogics());
    // The view's own widget is found by the layout name of the slice node. When it exists, this
    // controller takes the logic of the bar inside that view, so that both bars work on one slice
    // logic.
    qKSDLSliceWidget* sliceWidget = layoutManager->sliceWidget(QString::fromUtf8(sliceNode->GetLayoutName()));
    if (sliceWidget && sliceWidget->sliceController())
    {
      controller->setSliceLogic(sliceWidget->sliceController()->sliceLogic());
    }
    this->SliceControllersLayout->addWidget(controller);
    widget = controller;
  }
  else if (vtkKSDLViewNode* viewNode = vtkKSDLViewNode::SafeDownCast(node))
  {
    // A 3D controller is built around an existing 3D widget. Without one, the entry below is made
    // with a null widget.
    qKSDLThreeDWidget* threeDWidget = qobject_cast<qKSDLThreeDWidget*>(layoutManager->viewWidget(viewNode));
    if (threeDWidget)
    {
      qKSDLThreeDViewControllerWidget* controller =
        new qKSDLThreeDViewControllerWidget(this->ThreeDViewControllersCollapsibleButton);
      controller->setLayoutBehavior(qKSDLViewControllerBar::Panel);
      controller->setKSDLScene(q->ksdlScene());
      controller->setThreeDView(threeDWidget->threeDView());
      if (threeDWidget->threeDController())
      {
        controller->setViewLogic(threeDWidget->threeDController()->viewLogic());
      }
      this->ThreeDViewControllersLayout->addWidget(controller);
      widget = controller;
    }
  }
  else if (vtkKSDLPlotViewNode* plotViewNode = vtkKSDLPlotViewNode::SafeDownCast(node))
  {
    qKSDLPlotViewControllerWidget* controller =
      new qKSDLPlotViewControllerWidget(this->PlotViewControllersCollapsibleButton);
    controller->setKSDLPlotViewNode(plotViewNode);
    controller->setLayoutBehavior(qKSDLViewControllerBar::Panel);
    // Unlike the 3D case, a plot view without a widget still gets its controller, only without a
    // plot view and a scene set here.
    qKSDLPlotWidget* plotWidget = qobject_cast<qKSDLPlotWidget*>(layoutManager->viewWidget(plotViewNode));
    if (plotWidget)
    {
      controller->setPlotView(plotWidget->plotView());
      controller->setKSDLPlotViewNode(plotViewNode);
      controller->setKSDLScene(q->ksdlScene());
    }
    this->PlotViewControllersLayout->addWidget(controller);
    widget = controller;
  }
  // Stored even when the widget is null, so code that searches the map has to test the widget as
  // well as the entry. controllerCount counts such entries too.
  this->Controllers[node] = widget;
}

//-----------------------------------------------------------------------------
void qTarnelViewControllersModuleWidgetPrivate::removeController(vtkKSDLNode* node)
{
  auto it = this->Controllers.find(node);
  if (it == this->Controllers.end())
  {
    qDebug() << NoControllerMessage;
    return;
  }
  QWidget* widget = it->second;
  if (widget)
  {
    if (QLayout* layout = this->controllersLayout(node))
    {
      layout->removeWidget(widget);
    }
    // Deleted before the entry is erased: the smart pointer in the map still holds the node while
    // its controller is destroyed. After the erase the node may be gone.
    delete widget;
  }
  this->Controllers.erase(it);
}

//-----------------------------------------------------------------------------
qTarnelViewControllersModuleWidget::qTarnelViewControllersModuleWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelViewControllersModuleWidgetPrivate(*this))
{
}

//-----------------------------------------------------------------------------
qTarnelViewControllersModuleWidget::~qTarnelViewControllersModuleWidget() = default;

//-----------------------------------------------------------------------------
void qTarnelViewControllersModuleWidget::setup()
{
  Q_D(qTarnelViewControllersModuleWidget);
  this->Superclass::setup();
  d->setupUi(this);
  // The combo box exists only after setupUi, so the connection cannot come earlier.
  connect(d->KSDLViewNodeComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this,
    SLOT(onAdvancedViewNodeChanged(vtkKSDLNode*)));
  d->AdvancedCollapsibleButton->setCollapsed(true);
  // The signal reports changes only, so the first state of the information widgets is set by hand.
  this->onAdvancedViewNodeChanged(d->KSDLViewNodeComboBox->currentNode());
}

//-----------------------------------------------------------------------------
QWidget* qTarnelViewControllersModuleWidget::controller(vtkKSDLNode* node) const
{
  Q_D(const qTarnelViewControllersModuleWidget);
  auto it = d->Controllers.find(node);
  return it == d->Controllers.end() ? nullptr : it->second;
}

//-----------------------------------------------------------------------------
int qTarnelViewControllersModuleWidget::controllerCount() const
{
  Q_D(const qTarnelViewControllersModuleWidget);
  return static_cast<int>(d->Controllers.size());
}

//-----------------------------------------------------------------------------
void qTarnelViewControllersModuleWidget::setKSDLScene(vtkKSDLScene* scene)
{
  Q_D(qTarnelViewControllersModuleWidget);
  // Taken before the base class call, which replaces the scene: the reconnects below need the old
  // scene to drop its observers.
  vtkKSDLScene* previousScene = this->ksdlScene();
  this->Superclass::setKSDLScene(scene);

  qTarnelApplication* app = qTarnelApplication::application();
  qTarnelLayoutManager* layoutManager = app ? app->layoutManager() : nullptr;
  if (!layoutManager)
  {
    return;
  }
  if (scene)
  {
    for (const char* className : { "vtkKSDLSliceNode", "vtkKSDLViewNode", "vtkKSDLPlotViewNode" })
    {
      std::vector<vtkKSDLNode*> nodes;
      scene->GetNodesByClass(className, nodes);
      for (vtkKSDLNode* node : nodes)
      {
        d->createController(node, layoutManager);
      }
    }
  }
  this->qvtkReconnect(previousScene, scene, vtkKSDLScene::NodeAddedEvent, this,
    SLOT(onNodeAddedEvent(vtkObject*, vtkObject*)), 0.0);
  this->qvtkReconnect(previousScene, scene, vtkKSDLScene::NodeRemovedEvent, this,
    SLOT(onNodeRemovedEvent(vtkObject*, vtkObject*)), 0.0);
  this->qvtkReconnect(previousScene, scene, vtkKSDLScene::EndBatchProcessEvent, this, SLOT(onEndBatchProcess()));
  // This method can run many times for one layout manager. Without UniqueConnection each run would
  // add another call of onLayoutChanged per layout change.
  connect(layoutManager, SIGNAL(layoutChanged(int)), this, SLOT(onLayoutChanged(int)), Qt::UniqueConnection);
}

//-----------------------------------------------------------------------------
void qTarnelViewControllersModuleWidget::onNodeAddedEvent(vtkObject* caller, vtkObject* object)
{
  Q_D(qTarnelViewControllersModuleWidget);
  Q_UNUSED(caller);
  vtkKSDLScene* scene = this->ksdlScene();
  // Nodes added in a batch are left to onEndBatchProcess, which makes the missing controllers
  // together.
  if (!scene || scene->IsBatchProcessing())
  {
    return;
  }
  qTarnelApplication* app = qTarnelApplication::application();
  qTarnelLayoutManager* layoutManager = app ? app->layoutManager() : nullptr;
  vtkKSDLNode* node = vtkKSDLNode::SafeDownCast(object);
  if (!layoutManager || !node)
  {
    return;
  }
  if (vtkKSDLSliceNode::SafeDownCast(node) || vtkKSDLViewNode::SafeDownCast(node) ||
      vtkKSDLPlotViewNode::SafeDownCast(node))
  {
    d->createController(node, layoutManager);
  }
}

//-----------------------------------------------------------------------------
void qTarnelViewControllersModuleWidget::onNodeRemovedEvent(vtkObject* caller, vtkObject* object)
{
  Q_D(qTarnelViewControllersModuleWidget);
  Q_UNUSED(caller);
  vtkKSDLScene* scene = this->ksdlScene();
  vtkKSDLNode* node = vtkKSDLNode::SafeDownCast(object);
  // No layout manager is asked for, since taking a controller away needs only the map and the
  // panel's own layouts.
  if (!scene || !node || scene->IsBatchProcessing())
  {
    return;
  }
  if (vtkKSDLSliceNode* sliceNode = vtkKSDLSliceNode::SafeDownCast(node))
  {
    qDebug() << "qTarnelViewControllersModuleWidget::onNodeRemovedEvent - layoutName:" << sliceNode->GetLayoutName();
    d->removeController(node);
  }
  else if (vtkKSDLViewNode::SafeDownCast(node) || vtkKSDLPlotViewNode::SafeDownCast(node))
  {
    qDebug() << "qTarnelViewControllersModuleWidget::onNodeRemovedEvent - layoutName:" << node->GetName();
    d->removeController(node);
  }
}

//-----------------------------------------------------------------------------
void qTarnelViewControllersModuleWidget::onLayoutChanged(int layout)
{
  Q_D(qTarnelViewControllersModuleWidget);
  Q_UNUSED(layout);
  vtkKSDLScene* scene = this->ksdlScene();
  // A layout change inside a batch is not lost, because onEndBatchProcess calls this slot once the
  // batch is over.
  if (!scene || scene->IsBatchProcessing())
  {
    return;
  }
  qTarnelApplication* app = qTarnelApplication::application();
  qTarnelLayoutManager* layoutManager = app ? app->layoutManager() : nullptr;
  vtkKSDLLayoutLogic* layoutLogic = layoutManager ? layoutManager->layoutLogic() : nullptr;
  if (!layoutLogic)
  {
    return;
  }
  vtkCollection* viewNodes = layoutLogic->GetViewNodes();
  // The first pass hides the controllers whose node is outside the layout, the second shows those
  // inside it. With entries for two slices and a layout of one, the other's bar is hidden here. If
  // the logic gives no collection, every controller is hidden.
  for (const auto& entry : d->Controllers)
  {
    if (entry.second && (!viewNodes || !viewNodes->IsItemPresent(entry.first)))
    {
      entry.second->setVisible(false);
    }
  }
  for (int i = 0; viewNodes && i < viewNodes->GetNumberOfItems(); ++i)
  {
    vtkKSDLNode* node = vtkKSDLNode::SafeDownCast(viewNodes->GetItemAsObject(i));
    auto it = node ? d->Controllers.find(node) : d->Controllers.end();
    if (it != d->Controllers.end() && it->second)
    {
      it->second->setVisible(true);
    }
  }
}

//-----------------------------------------------------------------------------
void qTarnelViewControllersModuleWidget::onEndBatchProcess()
{
  Q_D(qTarnelViewControllersModuleWidget);
  // Views added or removed in a batch (a scene read, closed or imported) are
  // not reported one by one: the panel catches up here, so that every view
  // has its controller and the nodes of a closed scene are not kept alive.
  vtkKSDLScene* scene = this->ksdlScene();
  qTarnelApplication* app = qTarnelApplication::application();
  qTarnelLayoutManager* layoutManager = app ? app->layoutManager() : nullptr;
  if (!scene || scene->IsBatchProcessing() || !layoutManager)
  {
    return;
  }
  // Collected first, because removeController erases from the map and would invalidate the
  // iterator of a walk. The raw pointers stay valid, since each entry holds its node until its own
  // erase.
  std::vector<vtkKSDLNode*> gone;
  for (const auto& entry : d->Controllers)
  {
    if (!scene->IsNodePresent(entry.first))
    {
      gone.push_back(entry.first);
    }
  }
  for (vtkKSDLNode* node : gone)
  {
    d->removeController(node);
  }
  for (const char* className : { "vtkKSDLSliceNode", "vtkKSDLViewNode", "vtkKSDLPlotViewNode" })
  {
    std::vector<vtkKSDLNode*> nodes;
    scene->GetNodesByClass(className, nodes);
    for (vtkKSDLNode* node : nodes)
    {
      // Tested here as well, because createController logs a message for a node it already knows.
      if (d->Controllers.find(node) == d->Controllers.end())
      {
        d->createController(node, layoutManager);
      }
    }
  }
  // Comes last so that the controllers just made are shown or hidden with the others.
  this->onLayoutChanged(layoutManager->layout());
}

//-----------------------------------------------------------------------------
void qTarnelViewControllersModuleWidget::onAdvancedViewNodeChanged(vtkKSDLNode* node)
{
  Q_D(qTarnelViewControllersModuleWidget);
  // SafeDownCast gives null for a null node and for another class, so a plot view node or no node
  // at all hides both widgets.
  d->KSDLSliceInformationWidget->setVisible(vtkKSDLSliceNode::SafeDownCast(node) != nullptr);
  d->KSDLThreeDViewInformationWidget->setVisible(vtkKSDLViewNode::SafeDownCast(node) != nullptr);
}
