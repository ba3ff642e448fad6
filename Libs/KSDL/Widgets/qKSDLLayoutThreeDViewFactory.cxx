#include "qKSDLLayoutThreeDViewFactory.h"

#include "qKSDLThreeDWidget.h"

#include <vtkKSDLViewLogic.h>
#include <vtkKSDLViewNode.h>

#include <vtkCollection.h>
#include <vtkNew.h>

#include <QHash>

class qKSDLLayoutThreeDViewFactoryPrivate
{
public:
  vtkNew<vtkCollection> ViewLogics;
  QHash<vtkKSDLAbstractViewNode*, vtkKSDLViewLogic*> LogicOfNode;
};

qKSDLLayoutThreeDViewFactory::qKSDLLayoutThreeDViewFactory(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLLayoutThreeDViewFactoryPrivate)
{
}

qKSDLLayoutThreeDViewFactory::~qKSDLLayoutThreeDViewFactory() = default;

QString qKSDLLayoutThreeDViewFactory::viewClassName() const
{
  return "vtkKSDLViewNode";
}

vtkCollection* qKSDLLayoutThreeDViewFactory::viewLogics() const
{
  Q_D(const qKSDLLayoutThreeDViewFactory);
  return d->ViewLogics.GetPointer();
}

QWidget* qKSDLLayoutThreeDViewFactory::createViewFromNode(vtkKSDLAbstractViewNode* viewNode)
{
  Q_D(qKSDLLayoutThreeDViewFactory);
  vtkKSDLViewNode* threeDNode = vtkKSDLViewNode::SafeDownCast(viewNode);
  if (!threeDNode || !this->ksdlScene() || !this->viewParent())
  {
    return nullptr;
  }
  auto* widget = new qKSDLThreeDWidget(this->viewParent());
  const QString name = QString::fromUtf8(threeDNode->GetLayoutName() ? threeDNode->GetLayoutName() : "");
  widget->setObjectName(QString("ThreeDWidget%1").arg(name));
  widget->setKSDLScene(this->ksdlScene());
  widget->setKSDLViewNode(threeDNode);
  widget->setViewLabel(QString::fromUtf8(threeDNode->GetLayoutLabel()));
  if (vtkKSDLViewLogic* logic = widget->viewLogic())
  {
    d->ViewLogics->AddItem(logic);
    d->LogicOfNode.insert(viewNode, logic);
  }
  return widget;
}

void qKSDLLayoutThreeDViewFactory::deleteView(vtkKSDLAbstractViewNode* viewNode)
{
  Q_D(qKSDLLayoutThreeDViewFactory);
  if (vtkKSDLViewLogic* logic = d->LogicOfNode.take(viewNode))
  {
    d->ViewLogics->RemoveItem(logic);
  }
  this->Superclass::deleteView(viewNode);
}
