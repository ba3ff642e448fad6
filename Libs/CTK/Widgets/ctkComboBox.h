#ifndef ctkComboBox_h
#define ctkComboBox_h

#include "ctkWidgetsExport.h"

#include <QComboBox>
#include <QIcon>
#include <QScopedPointer>

class QStyleOptionComboBox;
class ctkComboBoxPrivate;

/// \brief A combo box with a default text and icon, an elide mode and a
/// choice of how the mouse wheel acts on it.
///
/// The default text and icon are shown while no item is current, or always
/// when forceDefault is true.
class CTKWIDGETS_EXPORT ctkComboBox : public QComboBox
{
  Q_OBJECT
  Q_PROPERTY(QString defaultText READ defaultText WRITE setDefaultText)
  Q_PROPERTY(QIcon defaultIcon READ defaultIcon WRITE setDefaultIcon)
  Q_PROPERTY(bool forceDefault READ isDefaultForced WRITE forceDefault)
  Q_PROPERTY(Qt::TextElideMode elideMode READ elideMode WRITE setElideMode)
  Q_PROPERTY(ScrollEffect scrollWheelEffect READ scrollWheelEffect WRITE setScrollWheelEffect)
  Q_PROPERTY(QString currentUserDataAsString READ currentUserDataAsString WRITE setCurrentUserDataAsString)

public:
  enum ScrollEffect
  {
    /// The wheel never changes the current item.
    NeverScroll,
    /// The wheel always changes the current item.
    AlwaysScroll,
    /// The wheel changes the current item only when the combo has focus.
    ScrollWithFocus,
    /// As ScrollWithFocus, or when no ancestor scroll area has a vertical scroll bar.
    ScrollWithNoVScrollBar,
  };
  Q_ENUM(ScrollEffect)

  explicit ctkComboBox(QWidget* parent = nullptr);
  ~ctkComboBox() override;

  void setDefaultText(const QString& text);
  QString defaultText() const;
  void setDefaultIcon(const QIcon& icon);
  QIcon defaultIcon() const;
  void forceDefault(bool forceDefault);
  bool isDefaultForced() const;
  void setElideMode(const Qt::TextElideMode& newMode);
  Qt::TextElideMode elideMode() const;
  ScrollEffect scrollWheelEffect() const;
  void setScrollWheelEffect(ScrollEffect scroll);

  /// The current item's Qt::UserRole data as a string; setting it selects
  /// the first item with that data (nothing changes when none has it).
  QString currentUserDataAsString() const;

  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

public Q_SLOTS:
  void setCurrentUserDataAsString(QString userData);

protected:
  /// Fills option as it is painted: default text and icon, elided text.
  void initStyleOption(QStyleOptionComboBox* option) const;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

  QScopedPointer<ctkComboBoxPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkComboBox)
  Q_DISABLE_COPY(ctkComboBox)
};

#endif
