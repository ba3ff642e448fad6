#ifndef qKSDLDisplayNodeViewComboBox_h
#define qKSDLDisplayNodeViewComboBox_h

#include "qKSDLCheckableNodeComboBox.h"

#include <ctkVTKObject.h>

class vtkKSDLDisplayNode;
class qKSDLDisplayNodeViewComboBoxPrivate;

/// \brief Checkable list of the scene's view nodes; the check marks mirror
/// the views a display node is shown in, and edit that list.
class QKSDLWIDGETS_EXPORT qKSDLDisplayNodeViewComboBox : public qKSDLCheckableNodeComboBox
{
  Q_OBJECT
  QVTK_OBJECT
public:
  typedef qKSDLCheckableNodeComboBox Superclass;
  explicit qKSDLDisplayNodeViewComboBox(QWidget* parent = nullptr);
  ~qKSDLDisplayNodeViewComboBox() override;

  vtkKSDLDisplayNode* ksdlDisplayNode() const;
  /// Checked (unchecked) view nodes in list order.
  QList<vtkKSDLNode*> checkedViewNodes() const;
  QList<vtkKSDLNode*> uncheckedViewNodes() const;

public Q_SLOTS:
  void setKSDLDisplayNode(vtkKSDLDisplayNode* node);
  void setKSDLDisplayNode(vtkKSDLNode* displayNode);

protected Q_SLOTS:
  void updateWidgetFromKSDL();
  void updateKSDLFromWidget();

protected:
  QScopedPointer<qKSDLDisplayNodeViewComboBoxPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLDisplayNodeViewComboBox);
  Q_DISABLE_COPY(qKSDLDisplayNodeViewComboBox);
};

#endif
