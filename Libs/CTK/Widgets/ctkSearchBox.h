#ifndef ctkSearchBox_h
#define ctkSearchBox_h

#include "ctkWidgetsExport.h"

#include <QIcon>
#include <QLineEdit>
#include <QScopedPointer>

class ctkSearchBoxPrivate;

/// \brief A line edit for filters: an optional search icon on the left and
/// a clear icon on the right that empties the text (emitting textEdited("")).
class CTKWIDGETS_EXPORT ctkSearchBox : public QLineEdit
{
  Q_OBJECT
  Q_PROPERTY(bool showSearchIcon READ showSearchIcon WRITE setShowSearchIcon)
  Q_PROPERTY(bool alwaysShowClearIcon READ alwaysShowClearIcon WRITE setAlwaysShowClearIcon)
  Q_PROPERTY(QIcon searchIcon READ searchIcon WRITE setSearchIcon)
  Q_PROPERTY(QIcon clearIcon READ clearIcon WRITE setClearIcon)

public:
  explicit ctkSearchBox(QWidget* parent = nullptr);
  ~ctkSearchBox() override;

  void setShowSearchIcon(bool show);
  bool showSearchIcon() const;
  void setAlwaysShowClearIcon(bool show);
  bool alwaysShowClearIcon() const;
  void setSearchIcon(const QIcon& icon);
  QIcon searchIcon() const;
  void setClearIcon(const QIcon& icon);
  QIcon clearIcon() const;

  /// Where the icons are drawn, in widget coordinates.
  QRect clearRect() const;
  QRect searchRect() const;
  bool isClearIconVisible() const;

protected Q_SLOTS:
  void updateClearButtonState();

protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

  QScopedPointer<ctkSearchBoxPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkSearchBox)
  Q_DISABLE_COPY(ctkSearchBox)
};

#endif
