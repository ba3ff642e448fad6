#ifndef qKSDLSettingsUnitWidget_h
#define qKSDLSettingsUnitWidget_h

#include "qTarnelUnitsModuleWidgetsExport.h"

#include <QWidget>

class qKSDLNodeComboBox;
class qKSDLUnitWidget;
class qKSDLSettingsUnitWidgetPrivate;
class vtkTarnelUnitsLogic;

/// \brief One quantity's row of the units settings: a hidden selector of
/// the scene's unit nodes and the unit widget that edits the node selected.
///
/// The unit widget's preset selector lists the preset units of the units
/// logic (its units scene).
class QTARNELUNITSMODULEWIDGETS_EXPORT qKSDLSettingsUnitWidget : public QWidget
{
  Q_OBJECT

public:
  typedef QWidget Superclass;
  explicit qKSDLSettingsUnitWidget(QWidget* parent = nullptr);
  ~qKSDLSettingsUnitWidget() override;

  /// Gives the unit widget the logic's units scene (no scene for null);
  /// nothing when \a logic is the one already set.
  virtual void setUnitsLogic(vtkTarnelUnitsLogic* logic);

  /// The hidden selector of the edited unit node, configured by the owner.
  Q_INVOKABLE qKSDLNodeComboBox* unitComboBox() const;
  /// The unit widget.
  Q_INVOKABLE qKSDLUnitWidget* unitWidget() const;

protected:
  QScopedPointer<qKSDLSettingsUnitWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLSettingsUnitWidget);
  Q_DISABLE_COPY(qKSDLSettingsUnitWidget);
};

#endif
