/*
 * Builds the 3D viewer widget for a view node and records its view logic in a collection that
 * callers can read. A node of another type, no scene or no view parent gives no widget. Deletion
 * takes the logic out of the collection before the base class handles the view.
 */
#include "qKSDLThreeDViewFactory.h"

#include "qKSDLThreeDWidget.h"

#include <vtkKSDLViewLogic.h>
#include <vtkKSDLViewNode.h>

#include <vtkCollection.h>
#include <vtkNew.h>

#include <QHash>

class qKSDLThreeDViewFactoryPrivate
{
public:
  vtkNew<vtkCollection> ViewLogics;
  // Remembers which logic was collected for which node, so deleteView() need not ask the widget
  // for it.
  QHash<vtkKSDLAbstractViewNode*, vtkKSDLViewLogic*> LogicOfNode;
};

qKSDLThreeDViewFactory::qKSDLThreeDViewFactory(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLThreeDViewFactoryPrivate)
{
}

qKSDLThreeDViewFactory::~qKSDLThreeDViewFactory() = default;

QString qKSDLThreeDViewFactory::viewClassName() const
{
  return "vtkKSDLViewNode";
}

vtkCollection* qKSDLThreeDViewFactory::ksdlViewLogics() const
{
  Q_D(const qKSDLThreeDViewFactory);
  return d->ViewLogics.GetPointer();
}

QWidget* qKSDLThreeDViewFactory::createViewFromNode(vtkKSDLAbstractViewNode* viewNode)
{
  Q_D(qKSDLThreeDViewFactory);
  vtkKSDLViewNode* threeDNode = vtkKSDLViewNode::SafeDownCast(viewNode);
  if (!threeDNode || !this->ksdlScene() || !this->viewParent())
  {
    return nullptr;
  }
  auto* widget = new qKSDLThreeDWidget(this->viewParent());
  const QString name = QString::fromUtf8(threeDNode->GetLayoutName() ? threeDNode->GetLayoutName() : "");
  widget->setObjectName(QString("ThreeDWidget%1").arg(name));
  // The scene goes in first, because setKSDLViewNode() names the view logic, which then looks up
  // its nodes in that scene.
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

void qKSDLThreeDViewFactory::deleteView(vtkKSDLAbstractViewNode* viewNode)
{
  Q_D(qKSDLThreeDViewFactory);
  // take() returns null for a node that was not recorded, and the collection is then left alone.
  if (vtkKSDLViewLogic* logic = d->LogicOfNode.take(viewNode))
  {
    d->ViewLogics->RemoveItem(logic);
  }
  this->Superclass::deleteView(viewNode);
}
