#include "qKSDLThreeDWidget.h"

#include "qKSDLThreeDView.h"
#include "qKSDLThreeDViewControllerWidget.h"

#include <vtkKSDLDisplayableManagerGroup.h>
#include <vtkKSDLViewLogic.h>
#include <vtkKSDLViewNode.h>

#include <QDebug>
#include <QVBoxLayout>

class qKSDLThreeDWidgetPrivate
{
public:
  qKSDLThreeDViewControllerWidget* ThreeDController = nullptr;
  qKSDLThreeDView* ThreeDView = nullptr;
};

//-----------------------------------------------------------------------------
qKSDLThreeDWidget::qKSDLThreeDWidget(QWidget* parent)
  : Superclass(parent)
  , threed_d_ptr(new qKSDLThreeDWidgetPrivate)
{
  Q_D(qKSDLThreeDWidget);
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(0);
  layout->setContentsMargins(0, 0, 0, 0);
  d->ThreeDController = new qKSDLThreeDViewControllerWidget(this);
  d->ThreeDController->setObjectName("ThreeDController");
  layout->addWidget(d->ThreeDController);
  d->ThreeDView = new qKSDLThreeDView(this);
  d->ThreeDView->setObjectName("ThreeDView");
  d->ThreeDView->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  layout->addWidget(d->ThreeDView);
  d->ThreeDController->setThreeDView(d->ThreeDView);
  connect(this, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), d->ThreeDController, SLOT(setKSDLScene(vtkKSDLScene*)));
  connect(this, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), d->ThreeDView, SLOT(setKSDLScene(vtkKSDLScene*)));
  // the group's 3D managers work with the controller's view logic
  d->ThreeDView->displayableManagerGroup()->SetViewLogic(d->ThreeDController->viewLogic());
}

//-----------------------------------------------------------------------------
qKSDLThreeDWidget::~qKSDLThreeDWidget()
{
  Q_D(qKSDLThreeDWidget);
  d->ThreeDView->displayableManagerGroup()->SetKSDLDisplayableNode(nullptr);
}

//-----------------------------------------------------------------------------
void qKSDLThreeDWidget::setKSDLScene(vtkKSDLScene* newScene)
{
  this->Superclass::setKSDLScene(newScene);
}

//-----------------------------------------------------------------------------
void qKSDLThreeDWidget::setKSDLViewNode(vtkKSDLViewNode* newViewNode)
{
  Q_D(qKSDLThreeDWidget);
  if (!newViewNode)
  {
    qWarning() << Q_FUNC_INFO << " failed: view node is invalid";
    return;
  }
  if (!d->ThreeDController->viewLogic())
  {
    qWarning() << Q_FUNC_INFO << " failed: view logic is invalid";
    return;
  }
  d->ThreeDView->setKSDLViewNode(newViewNode);
  // the controller takes the node of the view logic's layout name
  d->ThreeDController->setKSDLViewNode(newViewNode);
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
void qKSDLThreeDWidget::setKSDLAbstractViewNode(vtkKSDLAbstractViewNode* newViewNode)
{
  vtkKSDLViewNode* viewNode = vtkKSDLViewNode::SafeDownCast(newViewNode);
  if (newViewNode && !viewNode)
  {
    qWarning() << Q_FUNC_INFO << " failed: Invalid view node type " << newViewNode->GetClassName()
               << ". Expected node type: vtkKSDLViewNode";
  }
  this->setKSDLViewNode(viewNode);
}

//-----------------------------------------------------------------------------
qKSDLThreeDView* qKSDLThreeDWidget::threeDView() const
{
  Q_D(const qKSDLThreeDWidget);
  return d->ThreeDView;
}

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

QWidget* qKSDLThreeDWidget::viewWidget() const
{
  return this->threeDView();
}
