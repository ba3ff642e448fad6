/*
 * Declares a node selector whose check states are read and written per node, with indexes kept out
 * of the public interface.
 */
#ifndef qKSDLCheckableNodeComboBox_h
#define qKSDLCheckableNodeComboBox_h

#include "qKSDLNodeComboBox.h"

class qKSDLCheckableNodeComboBoxPrivate;

/// \brief Node selector with a check box on every node row.
class QKSDLWIDGETS_EXPORT qKSDLCheckableNodeComboBox : public qKSDLNodeComboBox
{
  Q_OBJECT
public:
  typedef qKSDLNodeComboBox Superclass;
  explicit qKSDLCheckableNodeComboBox(QWidget* parent = nullptr);
  ~qKSDLCheckableNodeComboBox() override;

  Q_INVOKABLE QList<vtkKSDLNode*> checkedNodes() const;
  Q_INVOKABLE QList<vtkKSDLNode*> uncheckedNodes() const;
  Q_INVOKABLE bool allChecked() const;
  Q_INVOKABLE bool noneChecked() const;
  Q_INVOKABLE Qt::CheckState checkState(vtkKSDLNode* node) const;
  Q_INVOKABLE void setCheckState(vtkKSDLNode* node, Qt::CheckState check);
  // Acts on the scene model's item for the node; without a scene model or an item the call has no
  // effect.
  Q_INVOKABLE void setUserCheckable(vtkKSDLNode* node, bool userCheckable);

public Q_SLOTS:
  // Slot forms of setCheckState() with a fixed state, for connecting to signals that carry only a
  // node.
  inline void check(vtkKSDLNode* node) { this->setCheckState(node, Qt::Checked); }
  inline void uncheck(vtkKSDLNode* node) { this->setCheckState(node, Qt::Unchecked); }

Q_SIGNALS:
  // Relayed from the inner box; it carries no nodes, so listeners call checkedNodes() to learn the
  // new set.
  void checkedNodesChanged();

private:
  Q_DECLARE_PRIVATE(qKSDLCheckableNodeComboBox);
  Q_DISABLE_COPY(qKSDLCheckableNodeComboBox);
};

#endif
