#include "qKSDLLayoutSliceViewFactory.h"

#include "qKSDLSliceControllerWidget.h"
#include "qKSDLSliceWidget.h"

#include <vtkKSDLSliceLogic.h>
#include <vtkKSDLSliceNode.h>

#include <vtkCollection.h>
#include <vtkNew.h>

#include <QButtonGroup>
#include <QHash>

class qKSDLLayoutSliceViewFactoryPrivate
{
public:
  vtkNew<vtkCollection> SliceLogics;
  QHash<vtkKSDLAbstractViewNode*, vtkKSDLSliceLogic*> LogicOfNode;
  /// Shared by every slice controller made here (not exclusive).
  QButtonGroup ControllerButtonGroup;
};

qKSDLLayoutSliceViewFactory::qKSDLLayoutSliceViewFactory(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLLayoutSliceViewFactoryPrivate)
{
  Q_D(qKSDLLayoutSliceViewFactory);
  d->ControllerButtonGroup.setExclusive(false);
}

qKSDLLayoutSliceViewFactory::~qKSDLLayoutSliceViewFactory() = default;

QString qKSDLLayoutSliceViewFactory::viewClassName() const
{
  return "vtkKSDLSliceNode";
}

vtkCollection* qKSDLLayoutSliceViewFactory::sliceLogics() const
{
  Q_D(const qKSDLLayoutSliceViewFactory);
  return d->SliceLogics.GetPointer();
}

QWidget* qKSDLLayoutSliceViewFactory::createViewFromNode(vtkKSDLAbstractViewNode* viewNode)
{
  Q_D(qKSDLLayoutSliceViewFactory);
  vtkKSDLSliceNode* sliceNode = vtkKSDLSliceNode::SafeDownCast(viewNode);
  if (!sliceNode || !this->ksdlScene() || !this->viewParent())
  {
    return nullptr;
  }
  auto* widget = new qKSDLSliceWidget(this->viewParent());
  const QString name = QString::fromUtf8(sliceNode->GetLayoutName() ? sliceNode->GetLayoutName() : "");
  widget->setObjectName(QString("qKSDLSliceWidget%1").arg(name));
  widget->setKSDLScene(this->ksdlScene());
  widget->setKSDLSliceNode(sliceNode);
  widget->setSliceViewName(name);
  widget->setSliceLogics(d->SliceLogics);
  if (widget->sliceController())
  {
    widget->sliceController()->setControllerButtonGroup(&d->ControllerButtonGroup);
  }
  if (vtkKSDLSliceLogic* logic = widget->sliceLogic())
  {
    d->SliceLogics->AddItem(logic);
    d->LogicOfNode.insert(viewNode, logic);
  }
  return widget;
}

void qKSDLLayoutSliceViewFactory::deleteView(vtkKSDLAbstractViewNode* viewNode)
{
  Q_D(qKSDLLayoutSliceViewFactory);
  if (vtkKSDLSliceLogic* logic = d->LogicOfNode.take(viewNode))
  {
    d->SliceLogics->RemoveItem(logic);
  }
  this->Superclass::deleteView(viewNode);
}
