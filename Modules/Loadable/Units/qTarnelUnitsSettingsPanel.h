#ifndef qTarnelUnitsSettingsPanel_h
#define qTarnelUnitsSettingsPanel_h

#include "qTarnelUnitsModuleExport.h"

#include <ctkSettingsPanel.h>
#include <ctkVTKObject.h>

#include <QStringList>

class qTarnelUnitsSettingsPanelPrivate;
class vtkTarnelUnitsLogic;

/// \brief The "Units" page of the settings dialog: one group per quantity
/// ("Length", "Time", ...) editing the unit node that the scene's selection
/// node assigns to that quantity.
///
/// Each property of a row is bound to a user settings key made of the
/// lower-case quantity and "/id", "/prefix", "/suffix", "/precision",
/// "/minimum", "/maximum", "/coefficient" or "/offset", so that the user's
/// units are applied to the scene again at the next start.
///
/// The rows are made when the page is first shown or its quantities are
/// first asked for. Before that the stored settings are applied to the
/// scene's units as soon as the logic has a scene, and the units the
/// selection node assigns are stored as the rows would store them.
class QTARNELUNITSMODULE_EXPORT qTarnelUnitsSettingsPanel : public ctkSettingsPanel
{
  Q_OBJECT
  QVTK_OBJECT
  Q_PROPERTY(QStringList quantities READ quantities WRITE setQuantities NOTIFY quantitiesChanged)

public:
  typedef ctkSettingsPanel Superclass;
  explicit qTarnelUnitsSettingsPanel(QWidget* parent = nullptr);
  ~qTarnelUnitsSettingsPanel() override;

  /// The quantities shown (lower case, in no particular order); makes the
  /// rows when they are not made yet.
  QStringList quantities() const;

  /// Follows the scene of \a logic and gives every row its preset units.
  void setUnitsLogic(vtkTarnelUnitsLogic* logic);

Q_SIGNALS:
  void quantitiesChanged(QStringList);

protected Q_SLOTS:
  void onUnitsLogicModified();
  /// Adds a row for each quantity not shown yet (rows are never removed).
  void setQuantities(const QStringList& quantities);
  /// Makes each row edit the unit node the selection node assigns to it.
  void updateFromSelectionNode();
  void showAll(bool showAll);

protected:
  void showEvent(QShowEvent* event) override;

  QScopedPointer<qTarnelUnitsSettingsPanelPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelUnitsSettingsPanel);
  Q_DISABLE_COPY(qTarnelUnitsSettingsPanel);
};

#endif
