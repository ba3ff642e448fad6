/*
 * Builds a slice widget per slice node on behalf of the base factory, which decides when a view is
 * made or dropped and keeps the node-to-widget map. The state added here is one button group and
 * one collection of slice logics, both shared by the widgets. createViewFromNode puts the new
 * widget's logic into the collection, and deleteView takes it out before the base forgets the
 * widget.
 */
#include "qKSDLLayoutSliceViewFactory.h"

#include "qKSDLLayoutManager.h"
#include "qKSDLSliceControllerWidget.h"
#include "qKSDLSliceView.h"
#include "qKSDLSliceWidget.h"

#include <vtkKSDLDisplayableManagerGroup.h>
#include <vtkKSDLSliceLogic.h>
#include <vtkKSDLSliceNode.h>

#include <vtkCollection.h>
#include <vtkNew.h>

#include <QButtonGroup>

class qKSDLLayoutSliceViewFactoryPrivate
{
public:
  /// Shared by every slice controller made here (not exclusive); a child of the factory.
  QButtonGroup* ControllerButtonGroup = nullptr;
  /// The slice logics of the widgets made and not deleted, in creation order.
  vtkNew<vtkCollection> SliceLogics;
};

//-----------------------------------------------------------------------------
qKSDLLayoutSliceViewFactory::qKSDLLayoutSliceViewFactory(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLLayoutSliceViewFactoryPrivate)
{
  Q_D(qKSDLLayoutSliceViewFactory);
  // As a QObject child of the factory, the group is deleted with it and needs no explicit cleanup.
  d->ControllerButtonGroup = new QButtonGroup(this);
  // QButtonGroup is exclusive by default, which would let a checked button in one controller
  // uncheck the buttons of the others.
  d->ControllerButtonGroup->setExclusive(false);
}

//-----------------------------------------------------------------------------
qKSDLLayoutSliceViewFactory::~qKSDLLayoutSliceViewFactory() = default;

//-----------------------------------------------------------------------------
QString qKSDLLayoutSliceViewFactory::viewClassName() const
{
  return "vtkKSDLSliceNode";
}

//-----------------------------------------------------------------------------
vtkCollection* qKSDLLayoutSliceViewFactory::sliceLogics() const
{
  Q_D(const qKSDLLayoutSliceViewFactory);
  // No reference is added for the caller, and the collection is the live one: it changes as views
  // come and go.
  return d->SliceLogics.GetPointer();
}

//-----------------------------------------------------------------------------
QWidget* qKSDLLayoutSliceViewFactory::createViewFromNode(vtkKSDLAbstractViewNode* viewNode)
{
  Q_D(qKSDLLayoutSliceViewFactory);
  // A null return makes the base's onViewNodeAdded register nothing, so a later call for the same
  // node can try again.
  if (!viewNode || !this->layoutManager() || !this->layoutManager()->viewport())
  {
    return nullptr;
  }
  auto* widget = new qKSDLSliceWidget(this->layoutManager()->viewport());
  widget->setSliceLogics(d->SliceLogics);
  // The widget itself gives the view's displayable managers its logic (they
  // draw the logic's resliced image); the logic learns its managers here.
  if (vtkKSDLSliceLogic* logic = widget->sliceLogic())
  {
    d->SliceLogics->AddItem(logic);
    if (widget->sliceView())
    {
      logic->SetDisplayableManagerGroup(widget->sliceView()->displayableManagerGroup());
    }
  }
  if (widget->sliceController())
  {
    widget->sliceController()->setControllerButtonGroup(d->ControllerButtonGroup);
  }
  const char* tag = viewNode->GetSingletonTag();
  // A tag "Red" gives qKSDLSliceWidgetRed; a null tag leaves the bare prefix.
  widget->setObjectName(QString("qKSDLSliceWidget%1").arg(QString::fromUtf8(tag ? tag : "")));
  widget->setKSDLSliceNode(vtkKSDLSliceNode::SafeDownCast(viewNode));
  widget->setKSDLScene(this->ksdlScene());
  return widget;
}

//-----------------------------------------------------------------------------
void qKSDLLayoutSliceViewFactory::deleteView(vtkKSDLAbstractViewNode* viewNode)
{
  Q_D(qKSDLLayoutSliceViewFactory);
  // The lookup must come before the base call, which removes the node from the map; afterwards
  // viewWidget would return null and the logic would stay in the collection.
  if (auto* widget = qobject_cast<qKSDLSliceWidget*>(this->viewWidget(viewNode)))
  {
    if (widget->sliceLogic())
    {
      d->SliceLogics->RemoveItem(widget->sliceLogic());
    }
  }
  this->Superclass::deleteView(viewNode);
}
