#ifndef ctkMenuComboBox_h
#define ctkMenuComboBox_h

#include "ctkWidgetsExport.h"

#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <QScopedPointer>

class QComboBox;
class QCompleter;
class ctkMenuComboBoxPrivate;

/// \brief A combo box over a menu: it shows the entry last triggered in the
/// menu, and typing part of a title finds an entry of the menu (and of its
/// submenus) to trigger.
class CTKWIDGETS_EXPORT ctkMenuComboBox : public QWidget
{
  Q_OBJECT
  Q_PROPERTY(QString defaultText READ defaultText WRITE setDefaultText)
  Q_PROPERTY(QIcon defaultIcon READ defaultIcon WRITE setDefaultIcon)
  Q_PROPERTY(EditableBehavior editBehavior READ editableBehavior WRITE setEditableBehavior)
  Q_PROPERTY(bool searchIconVisible READ isSearchIconVisible WRITE setSearchIconVisible)
  Q_PROPERTY(Qt::ToolButtonStyle toolButtonStyle READ toolButtonStyle WRITE setToolButtonStyle)
  Q_PROPERTY(int minimumContentsLength READ minimumContentsLength WRITE setMinimumContentsLength)

public:
  enum EditableBehavior
  {
    NotEditable = 0,
    Editable,
    EditableOnFocus,
    EditableOnPopup,
  };
  Q_ENUM(EditableBehavior)

  explicit ctkMenuComboBox(QWidget* parent = nullptr);
  ~ctkMenuComboBox() override;

  /// The menu the entries come from (not owned).
  void setMenu(QMenu* menu);
  QMenu* menu() const;
  void setDefaultText(const QString& text);
  QString defaultText() const;
  void setDefaultIcon(const QIcon& icon);
  QIcon defaultIcon() const;
  void setEditableBehavior(EditableBehavior editBehavior);
  EditableBehavior editableBehavior() const;
  void setSearchIconVisible(bool state);
  bool isSearchIconVisible() const;
  Qt::ToolButtonStyle toolButtonStyle() const;
  void setMinimumContentsLength(int characters);
  int minimumContentsLength() const;

  QComboBox* menuComboInternal() const;
  QCompleter* searchCompleter() const;
  /// The entries that can be searched: their titles, in menu order.
  QStringList searchableTitles() const;

  bool eventFilter(QObject* target, QEvent* event) override;

public Q_SLOTS:
  /// Shows no entry (the default text).
  void clearActiveAction();
  void setToolButtonStyle(Qt::ToolButtonStyle style);
  /// Triggers the searchable entry titled text; false when there is none.
  bool triggerEntry(const QString& text);

Q_SIGNALS:
  void actionChanged(QAction* action);
  void popupShown();

protected Q_SLOTS:
  void setComboBoxEditable(bool editable = true);
  void onActionSelected(QAction* action);
  void onEditingFinished();
  void rebuildCompleter();

protected:
  QScopedPointer<ctkMenuComboBoxPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkMenuComboBox)
  Q_DISABLE_COPY(ctkMenuComboBox)
};

#endif
