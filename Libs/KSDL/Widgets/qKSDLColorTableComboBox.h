#ifndef qKSDLColorTableComboBox_h
#define qKSDLColorTableComboBox_h

#include "qKSDLNodeComboBox.h"

/// \brief Node selector of color tables and procedural color nodes, shown as
/// a tree with a preview of each node's colors.
class QKSDLWIDGETS_EXPORT qKSDLColorTableComboBox : public qKSDLNodeComboBox
{
  Q_OBJECT
public:
  typedef qKSDLNodeComboBox Superclass;
  explicit qKSDLColorTableComboBox(QWidget* parent = nullptr);
  ~qKSDLColorTableComboBox() override;

  void setKSDLScene(vtkKSDLScene* scene) override;

protected:
  static QAbstractItemModel* createSceneModel();

private:
  Q_DISABLE_COPY(qKSDLColorTableComboBox);
};

#endif
