/*
 * Builds the module's panel from its generated form and lets callers select the text node it works
 * on. The selector is created by setupUi(), so setup() has to run before setEditedNode().
 */
#include "qTarnelTextsModuleWidget.h"

#include "ui_qTarnelTextsModuleWidget.h"

#include <qKSDLNodeComboBox.h>
#include <qKSDLTextWidget.h>

#include <vtkKSDLNode.h>

//-----------------------------------------------------------------------------
class qTarnelTextsModuleWidgetPrivate : public Ui_qTarnelTextsModuleWidget
{
};

//-----------------------------------------------------------------------------
qTarnelTextsModuleWidget::qTarnelTextsModuleWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelTextsModuleWidgetPrivate)
{
}

//-----------------------------------------------------------------------------
qTarnelTextsModuleWidget::~qTarnelTextsModuleWidget() = default;

//-----------------------------------------------------------------------------
void qTarnelTextsModuleWidget::setup()
{
  Q_D(qTarnelTextsModuleWidget);
  this->Superclass::setup();
  d->setupUi(this);
}

//-----------------------------------------------------------------------------
bool qTarnelTextsModuleWidget::setEditedNode(vtkKSDLNode* node, QString role, QString context)
{
  Q_D(qTarnelTextsModuleWidget);
  Q_UNUSED(role);
  Q_UNUSED(context);
  // Null and nodes of other types are refused before the selector is touched, so the current
  // selection stays and false tells the caller that the node was not taken.
  if (!node || !node->IsA("vtkKSDLTextNode"))
  {
    return false;
  }
  d->TextNodeSelector->setCurrentNode(node);
  return true;
}
