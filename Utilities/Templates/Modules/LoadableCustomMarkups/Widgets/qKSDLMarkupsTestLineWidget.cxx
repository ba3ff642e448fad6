/*
 * Shows or hides one form section according to the markups node it is given. setKSDLMarkupsNode
 * stores the node, then updateWidgetFromKSDL derives the section's visibility from it.
 */
#include "qKSDLMarkupsTestLineWidget.h"

#include "ui_qKSDLMarkupsTestLineWidget.h"

#include <vtkKSDLMarkupsTestLineNode.h>

#include <vtkWeakPointer.h>

#include <cstring>

//-----------------------------------------------------------------------------
class qKSDLMarkupsTestLineWidgetPrivate : public Ui_qKSDLMarkupsTestLineWidget
{
  Q_DECLARE_PUBLIC(qKSDLMarkupsTestLineWidget);

protected:
  qKSDLMarkupsTestLineWidget* const q_ptr;

public:
  explicit qKSDLMarkupsTestLineWidgetPrivate(qKSDLMarkupsTestLineWidget& object)
    : q_ptr(&object)
  {
  }
  // Guards setup(), which is public and may run again: a second setupUi would create the form's
  // child widgets twice.
  bool FormBuilt = false;
  // Weak, so the panel does not keep a node alive; after deletion it reads null.
  vtkWeakPointer<vtkKSDLMarkupsTestLineNode> TestLineNode;
};

//-----------------------------------------------------------------------------
qKSDLMarkupsTestLineWidget::qKSDLMarkupsTestLineWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLMarkupsTestLineWidgetPrivate(*this))
{
  this->setup();
}

//-----------------------------------------------------------------------------
qKSDLMarkupsTestLineWidget::~qKSDLMarkupsTestLineWidget() = default;

//-----------------------------------------------------------------------------
void qKSDLMarkupsTestLineWidget::setup()
{
  Q_D(qKSDLMarkupsTestLineWidget);
  if (!d->FormBuilt)
  {
    d->setupUi(this);
    d->FormBuilt = true;
  }
  d->lineTestCollapsibleButton->setVisible(false);
}

//-----------------------------------------------------------------------------
bool qKSDLMarkupsTestLineWidget::canManageKSDLMarkupsNode(vtkKSDLMarkupsNode* node) const
{
  // The class name must match exactly, so a subclass is not accepted here although the cast in
  // setKSDLMarkupsNode would take it.
  return node && std::strcmp(node->GetClassName(), "vtkKSDLMarkupsTestLineNode") == 0;
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsTestLineWidget::updateWidgetFromKSDL()
{
  Q_D(qKSDLMarkupsTestLineWidget);
  d->lineTestCollapsibleButton->setVisible(this->canManageKSDLMarkupsNode(d->TestLineNode));
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsTestLineWidget::setKSDLMarkupsNode(vtkKSDLMarkupsNode* node)
{
  Q_D(qKSDLMarkupsTestLineWidget);
  this->MarkupsNode = node;
  d->TestLineNode = vtkKSDLMarkupsTestLineNode::SafeDownCast(node);
  this->setEnabled(node != nullptr);
  // Must follow the assignment of TestLineNode, which the update reads. Given another markups
  // type, the widget is enabled but TestLineNode is null and the section stays hidden.
  this->updateWidgetFromKSDL();
}
