/*
 * Stacks a 3D controller bar above a 3D view and keeps both on the same scene and view node. A
 * scene change is passed to both through ksdlSceneChanged. A view node is handed straight to the
 * view, while the controller is reached through its view logic, which is given the node's layout
 * name. The scene therefore has to be set before the node, or the logic has no scene to search.
 * Most remaining methods forward to one of the two children.
 */
#include "qKSDLThreeDWidget.h"

#include "qKSDLThreeDView.h"
#include "qKSDLThreeDViewControllerWidget.h"

#include <vtkKSDLDisplayableManagerGroup.h>
#include <vtkKSDLViewLogic.h>
#include <vtkKSDLViewNode.h>

#include <QDebug>
#include <QObject>
#include <QVBoxLayout>

class qKSDLThreeDWidgetPrivate : public QObject
{
  Q_DECLARE_PUBLIC(qKSDLThreeDWidget);

protected:
  qKSDLThreeDWidget* const q_ptr;

public:
  explicit qKSDLThreeDWidgetPrivate(qKSDLThreeDWidget& object)
    : q_ptr(&object)
  {
  }
  void init();

  // Both children are created in init() and belong to the widget through its layout, so these are
  // plain pointers that nothing here deletes.
  qKSDLThreeDView* ThreeDView = nullptr;
  qKSDLThreeDViewControllerWidget* ThreeDController = nullptr;
};

//-----------------------------------------------------------------------------
void qKSDLThreeDWidgetPrivate::init()
{
  Q_Q(qKSDLThreeDWidget);
  auto* layout = new QVBoxLayout(q);
  layout->setSpacing(0);
  layout->setContentsMargins(0, 0, 0, 0);

  // no parent of its own: the layout makes it a child of the widget
  this->ThreeDController = new qKSDLThreeDViewControllerWidget;
  layout->addWidget(this->ThreeDController);

  this->ThreeDView = new qKSDLThreeDView;
  // The expanding vertical policy lets the view take the height that the controller bar leaves.
  this->ThreeDView->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  layout->addWidget(this->ThreeDView);

  // The controller must know its view before scenes arrive, so this comes ahead of the connections
  // below.
  this->ThreeDController->setThreeDView(this->ThreeDView);

  // The view is connected first, and Qt calls slots in connection order, so the view has the new
  // scene by the time the controller receives it.
  QObject::connect(q, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->ThreeDView, SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(q, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->ThreeDController,
    SLOT(setKSDLScene(vtkKSDLScene*)));

  // the group's 3D managers work with the controller's view logic
  this->ThreeDView->displayableManagerGroup()->SetViewLogic(this->ThreeDController->viewLogic());
}

//-----------------------------------------------------------------------------
qKSDLThreeDWidget::qKSDLThreeDWidget(QWidget* parent)
  : Superclass(parent)
  , threed_d_ptr(new qKSDLThreeDWidgetPrivate(*this))
{
  Q_D(qKSDLThreeDWidget);
  d->init();
}

//-----------------------------------------------------------------------------
qKSDLThreeDWidget::~qKSDLThreeDWidget()
{
  // The view is a child widget that the QWidget base destructor deletes after this body, so the
  // pointer is still valid here.
  Q_D(qKSDLThreeDWidget);
  // unbind the managers before the nodes may go
  d->ThreeDView->displayableManagerGroup()->SetKSDLDisplayableNode(nullptr);
}

//-----------------------------------------------------------------------------
void qKSDLThreeDWidget::setKSDLViewNode(vtkKSDLViewNode* newViewNode)
{
  Q_D(qKSDLThreeDWidget);
  // A refused call returns before anything is changed, so the view keeps its former node and the
  // logic its former name.
  if (!newViewNode)
  {
    qWarning() << "void qKSDLThreeDWidget::setKSDLViewNode(vtkKSDLViewNode *)"
               << " failed: view node is invalid";
    return;
  }
  vtkKSDLViewLogic* viewLogic = d->ThreeDController->viewLogic();
  if (!viewLogic)
  {
    qWarning() << "void qKSDLThreeDWidget::setKSDLViewNode(vtkKSDLViewNode *)"
               << " failed: view logic is invalid";
    return;
  }
  // The view gets its node before the logic is renamed, so a controller reacting to the rename
  // finds the view already on the new node.
  d->ThreeDView->setKSDLViewNode(newViewNode);
  // The view logic finds the view and camera nodes of this name in its scene
  // and reports them by a modified event, on which the controller follows.
  viewLogic->SetName(newViewNode->GetLayoutName());
}

//-----------------------------------------------------------------------------
void qKSDLThreeDWidget::setKSDLAbstractViewNode(vtkKSDLAbstractViewNode* newViewNode)
{
  vtkKSDLViewNode* viewNode = vtkKSDLViewNode::SafeDownCast(newViewNode);
  // A null argument skips this warning, since only a node of the wrong type is reported here.
  if (newViewNode && !viewNode)
  {
    qWarning() << "virtual void qKSDLThreeDWidget::setKSDLAbstractViewNode(vtkKSDLAbstractViewNode *)"
               << " failed: Invalid view node type " << newViewNode->GetClassName()
               << ". Expected node type: vtkKSDLViewNode";
  }
  // After a wrong type this passes null, so setKSDLViewNode() adds its own warning and the current
  // node stays.
  this->setKSDLViewNode(viewNode);
}

//-----------------------------------------------------------------------------
void qKSDLThreeDWidget::addDisplayableManager(const QString& displayableManager)
{
  Q_D(qKSDLThreeDWidget);
  d->ThreeDView->addDisplayableManager(displayableManager);
}

//-----------------------------------------------------------------------------
void qKSDLThreeDWidget::getDisplayableManagers(vtkCollection* displayableManagers)
{
  Q_D(qKSDLThreeDWidget);
  d->ThreeDView->getDisplayableManagers(displayableManagers);
}

//-----------------------------------------------------------------------------
void qKSDLThreeDWidget::setQuadBufferStereoSupportEnabled(bool value)
{
  Q_D(qKSDLThreeDWidget);
  d->ThreeDController->setQuadBufferStereoSupportEnabled(value);
}

// Accessors --------------------------------------------------------------------

qKSDLThreeDViewControllerWidget* qKSDLThreeDWidget::threeDController() const
{
  Q_D(const qKSDLThreeDWidget);
  return d->ThreeDController;
}

qKSDLViewControllerBar* qKSDLThreeDWidget::controllerWidget() const
{
  return this->threeDController();
}

vtkKSDLViewNode* qKSDLThreeDWidget::ksdlViewNode() const
{
  Q_D(const qKSDLThreeDWidget);
  // The view is the one holder of the node; this class keeps no copy that could differ from it.
  return d->ThreeDView->ksdlViewNode();
}

vtkKSDLAbstractViewNode* qKSDLThreeDWidget::ksdlAbstractViewNode() const
{
  return this->ksdlViewNode();
}

vtkKSDLViewLogic* qKSDLThreeDWidget::viewLogic() const
{
  Q_D(const qKSDLThreeDWidget);
  return d->ThreeDController->viewLogic();
}

vtkKSDLAbstractLogic* qKSDLThreeDWidget::logic() const
{
  return this->viewLogic();
}

qKSDLThreeDView* qKSDLThreeDWidget::threeDView() const
{
  Q_D(const qKSDLThreeDWidget);
  return d->ThreeDView;
}

QWidget* qKSDLThreeDWidget::viewWidget() const
{
  return this->threeDView();
}
