#ifndef qTarnelTextsModuleWidget_h
#define qTarnelTextsModuleWidget_h

#include "qTarnelTextsModuleExport.h"

#include <qTarnelAbstractModuleWidget.h>

#include <QScopedPointer>

class qTarnelTextsModuleWidgetPrivate;
class vtkKSDLNode;

/// \brief Panel of the Texts module: pick a text node, view its text and
/// edit it (Edit, then Save or Cancel), with auto-save and word wrapping
/// under "Advanced".
class QTARNELTEXTSMODULE_EXPORT qTarnelTextsModuleWidget : public qTarnelAbstractModuleWidget
{
  Q_OBJECT
public:
  typedef qTarnelAbstractModuleWidget Superclass;
  explicit qTarnelTextsModuleWidget(QWidget* parent = nullptr);
  ~qTarnelTextsModuleWidget() override;

  /// Selects a text node (true); any other node is refused (false).
  bool setEditedNode(vtkKSDLNode* node, QString role = QString(), QString context = QString()) override;

protected:
  void setup() override;

  QScopedPointer<qTarnelTextsModuleWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelTextsModuleWidget);
  Q_DISABLE_COPY(qTarnelTextsModuleWidget);
};

#endif
