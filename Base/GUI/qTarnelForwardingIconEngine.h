#ifndef qTarnelForwardingIconEngine_h
#define qTarnelForwardingIconEngine_h

#include <QIcon>
#include <QIconEngine>
#include <QPainter>

/// An icon engine that draws, measures and lists the sizes of an icon made
/// when first needed (makeIcon() of the subclass): icons whose making costs
/// (reading image files) and that may never be shown. What the engine is
/// given later (pixmaps, files) goes to the made icon. Header only: the
/// application's icon engine plug-in uses it too.
class qTarnelForwardingIconEngine : public QIconEngine
{
public:
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
  {
    this->icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
  {
    return this->icon().actualSize(size, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
  {
    return this->icon().pixmap(size, mode, state);
  }
  void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override
  {
    this->madeIcon().addPixmap(pixmap, mode, state);
  }
  void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override
  {
    this->madeIcon().addFile(fileName, size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) const override
  {
    return this->icon().availableSizes(mode, state);
  }
  QString iconName() const override { return this->icon().name(); }
  void virtual_hook(int id, void* data) override
  {
    if (id == QIconEngine::IsNullHook)
    {
      *reinterpret_cast<bool*>(data) = this->isEmpty();
      return;
    }
    this->QIconEngine::virtual_hook(id, data);
  }

protected:
  /// The icon drawn, made on the first need.
  virtual QIcon makeIcon() const = 0;
  /// Whether the icon is empty (QIcon::isNull()); by default the made icon's.
  virtual bool isEmpty() const { return this->icon().isNull(); }

  bool isMade() const { return this->Made; }
  const QIcon& icon() const
  {
    if (!this->Made)
    {
      this->Made = true;
      this->Icon = this->makeIcon();
    }
    return this->Icon;
  }
  QIcon& madeIcon()
  {
    this->icon();
    return this->Icon;
  }
  /// Gives \a copy this engine's icon as it is (made or not).
  void copyTo(qTarnelForwardingIconEngine* copy) const
  {
    copy->Icon = this->Icon;
    copy->Made = this->Made;
  }
  /// Sets the made icon (read from a stream).
  void setIcon(const QIcon& icon)
  {
    this->Icon = icon;
    this->Made = true;
  }

private:
  mutable QIcon Icon;
  mutable bool Made = false;
};

#endif
