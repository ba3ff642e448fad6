/*
 * Tests the node's class with IsA before the static cast, so a null or foreign node arrives as
 * nullptr.
 */
#include "qKSDLMarkupsAbstractOptionsWidget.h"

//-----------------------------------------------------------------------------
void qKSDLMarkupsAbstractOptionsWidget::setKSDLMarkupsNode(vtkKSDLNode* node)
{
  this->setKSDLMarkupsNode(node && node->IsA("vtkKSDLMarkupsNode") ? static_cast<vtkKSDLMarkupsNode*>(node) : nullptr);
}
