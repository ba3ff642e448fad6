/*
 * Exercises the code that command line tools are built on: spline and linear interpolators, string
 * splitting, argument rewriting, generated parsers, voxel type dispatch and filter progress
 * reporting. Qt Test calls the private slots in declaration order, and a slot with a data table
 * once for each row. The parser tests drive one fixture tool, loaded once before the tests, and
 * read back its status and captured text; the other tests build their own objects and call the
 * functions directly. Text that goes straight to standard output is caught by redirecting the
 * descriptor around a piece of code.
 */
#include "CLIToolTestSupport.h"

#include "ModuleProcessInformation.h"
#include "ModuleProcessInformationRegistry.h"
#include "TarnelCLIEntryPoint.h"
#include "itkBoundedBSplineInterpolator.h"
#include "itkHalfOffsetLinearInterpolateImageFunction.h"
#include "itkPluginFilterWatcher.h"
#include "itkPluginUtilities.h"
#include "itkRoundingInterpolateImageFunction.h"

#include <itkCastImageFilter.h>
#include <itkImage.h>
#include <itkIdentityTransform.h>
#include <itkImageRegionIterator.h>
#include <itkLinearInterpolateImageFunction.h>
#include <itkResampleImageFilter.h>

#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace CLIToolTest;

namespace
{
// Turns Qt strings into standard ones for the functions under test; strings() below goes the other
// way, so that results are compared as lists.
std::vector<std::string> words(const QStringList& list)
{
  std::vector<std::string> out;
  for (const QString& item : list)
    out.push_back(item.toStdString());
  return out;
}

QStringList strings(const std::vector<std::string>& list)
{
  QStringList out;
  for (const std::string& item : list)
    out << QString::fromStdString(item);
  return out;
}

// Progress callback that counts its calls. The client data must point to an int that outlives the
// registration, as the local counters in the watcher tests do.
void countCall(void* clientData)
{
  ++*static_cast<int*>(clientData);
}

using FilterType = itk::CastImageFilter<itk::Image<short, 3>, itk::Image<short, 3>>;

/// Captures standard output around a piece of code.
template <typename Code>
std::string stdoutOf(Code code)
{
  // Both the C++ stream and the C buffer are emptied before the switch, or text written earlier
  // would land in the capture file.
  std::cout.flush();
  std::fflush(stdout);
  std::FILE* file = std::tmpfile();
  // Descriptor 1 itself is redirected, so output through std::cout and through C stdio is caught
  // alike. The copy in saved is the way back to the real output.
  const int saved = dup(1);
  dup2(fileno(file), 1);
  code();
  // Flushed again while descriptor 1 still points to the file; text left in a buffer would
  // otherwise go to the real output after the switch back and be missing from the result.
  std::cout.flush();
  std::fflush(stdout);
  dup2(saved, 1);
  close(saved);
  std::rewind(file);
  std::string text;
  char buffer[1024];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
    text.append(buffer, n);
  std::fclose(file);
  return text;
}

/// Counts of a comparison of two linear resamplings of the same integer
/// volume onto a grid whose points fall half-way between voxels, on voxels
/// and in between.
struct ResampledVoxels
{
  // Added up over both grids, so the other three counts are to be read against this total.
  std::size_t voxels = 0;
  std::size_t different = 0; // half-offset interpolator against the rounding wrapper
  std::size_t rounded = 0;   // where rounding changed the truncated value
  std::size_t atEnds = 0;    // output voxels at the ends of the ramp (the type's limits)
};

/// Voxels running from the type's lowest value (first) to its largest
/// (last; within 2^40 of zero for 64-bit types, where doubles keep the
/// fractions) in steps of odd size, so that the points half-way between
/// them have a fraction of exactly one half; resampled along x at spacing
/// 0.5 from the first voxel (each second point half-way, both ends on
/// voxels) and at 0.3 moved by \a shift voxels (other fractions), through
/// the half-offset interpolator and through the rounding wrapper over a
/// linear interpolator.
template <typename T>
ResampledVoxels CompareHalfOffsetResampling(double shift)
{
  using ImageType = itk::Image<T, 3>;
  // Only x is long enough to be resampled; y and z stay at spacing 1 and serve to hold rows with
  // different steps and values.
  const itk::SizeValueType length = 64;
  typename ImageType::Pointer image = ImageType::New();
  typename ImageType::SizeType size{ { length, 3, 2 } };
  image->SetRegions(size);
  image->Allocate();
  // For types of up to 32 bits these are the type's own limits. Only a 64-bit type is cut to 2^40,
  // and an unsigned type starts at 0.
  const double lowest = std::max(double(std::numeric_limits<T>::lowest()), -std::ldexp(1.0, 40));
  const double largest = std::min(double(std::numeric_limits<T>::max()), std::ldexp(1.0, 40));
  for (itk::ImageRegionIterator<ImageType> it(image, image->GetBufferedRegion()); !it.IsAtEnd(); ++it)
  {
    const auto index = it.GetIndex();
    // The two ends, and odd steps from each end inwards; the second slice
    // a third of the first.
    const double step = 2.0 * std::floor(std::min(1e6, (largest - lowest) / (2.0 * length))) + 1.0 + index[1] * 2.0;
    // For signed char the quotient 255 / 128 floors to 1, so the three rows have steps of 2 * 1 +
    // 1 = 3, then 5 and 7. The farthest voxel from its end is 31 steps away, at most 31 * 7 = 217,
    // which stays inside the range of 255 and lets the cast below fit.
    const double value =
      index[0] < itk::IndexValueType(length / 2) ? lowest + step * index[0] : largest - step * (length - 1 - index[0]);
    // Dividing by three moves the second slice off the regular steps, so differences between
    // neighbours vary there; trunc makes the value whole before the cast.
    it.Set(static_cast<T>(index[2] == 0 ? value : std::trunc(value / 3.0)));
  }
  ResampledVoxels counts;
  for (const double spacing : { 0.5, 0.3 })
  {
    // The comparison with 0.5 is exact because spacing is that very literal. The shift applies to
    // the 0.3 grid alone: the half-way grid must start on a voxel to reach its halves and both
    // ends.
    const double start = spacing == 0.5 ? 0.0 : shift;
    // Takes the base class, so that all three interpolators go through the same filter, transform
    // and grid, and a difference in the output can come only from the interpolator.
    auto resample = [&](itk::InterpolateImageFunction<ImageType, double>* interpolator) {
      auto filter = itk::ResampleImageFilter<ImageType, ImageType>::New();
      filter->SetInput(image);
      filter->SetTransform(itk::IdentityTransform<double, 3>::New());
      filter->SetInterpolator(interpolator);
      // The input keeps the default spacing of 1 and origin of 0, so a physical coordinate equals
      // a voxel index and the numbers here can be read as positions in voxels.
      typename ImageType::SpacingType outputSpacing;
      outputSpacing[0] = spacing;
      outputSpacing[1] = 1.0;
      outputSpacing[2] = 1.0;
      typename ImageType::PointType origin;
      origin[0] = start;
      origin[1] = 0.0;
      origin[2] = 0.0;
      filter->SetOutputSpacing(outputSpacing);
      filter->SetOutputOrigin(origin);
      // Counts the points from start up to the last voxel. At spacing 0.5 that is 63 / 0.5 = 126
      // steps and 127 points, the last on voxel 63. The 1e-9 keeps a quotient that falls a hair
      // under a whole number from losing the last point.
      filter->SetSize(
        typename ImageType::SizeType{ { itk::SizeValueType((length - 1 - start) / spacing + 1e-9) + 1, 3, 2 } });
      filter->Update();
      // The smart pointer takes its own reference to the output before the filter is released at
      // the end of the lambda; a raw pointer would be left dangling.
      return typename ImageType::Pointer(filter->GetOutput());
    };
    auto halfOffset = tarnel_itk::HalfOffsetLinearInterpolateImageFunction<ImageType, double>::New();
    auto linear = itk::LinearInterpolateImageFunction<ImageType, double>::New();
    // The wrapper is built around the linear interpolator, which stays alive through its own smart
    // pointer while the filter runs.
    auto wrapped = tarnel_itk::RoundedForIntegerVoxels<T>(linear.GetPointer());
    typename ImageType::Pointer ours = resample(halfOffset);
    typename ImageType::Pointer expected = resample(wrapped);
    // The plain linear interpolator shows what the filter gives without rounding. It is the
    // baseline for counting where rounding mattered, not a result to match.
    typename ImageType::Pointer truncated = resample(itk::LinearInterpolateImageFunction<ImageType, double>::New());
    itk::ImageRegionConstIterator<ImageType> o(ours, ours->GetBufferedRegion());
    itk::ImageRegionConstIterator<ImageType> e(expected, expected->GetBufferedRegion());
    itk::ImageRegionConstIterator<ImageType> t(truncated, truncated->GetBufferedRegion());
    // The three outputs share one region, so stepping the iterators together compares the same
    // voxel, and the end of one is the end of all.
    for (; !o.IsAtEnd(); ++o, ++e, ++t)
    {
      ++counts.voxels;
      counts.different += o.Get() != e.Get() ? 1 : 0;
      counts.rounded += e.Get() != t.Get() ? 1 : 0;
      // The conversion to double is exact: the values are integers of at most 32 bits, or lie
      // within 2^40 of zero.
      counts.atEnds += double(e.Get()) == lowest || double(e.Get()) == largest ? 1 : 0;
    }
  }
  return counts;
}
} // namespace

// A slot whose name ends in _data fills the table for the slot of the same name without the
// ending. Each row gives its cells in the order of the addColumn calls.
class ToolScaffoldingTest : public QObject
{
  Q_OBJECT

private:
  // Shared by the parser tests. Its output getter speaks of the latest run, so the checks of one
  // run must come before the next run starts.
  TarnelCLIToolHost Fixture;

private slots:
  // Qt Test calls this slot first and runs none of the tests if it fails, so later slots can rely
  // on a loaded tool.
  void initTestCase() { QVERIFY2(this->Fixture.Load(GENERATOR_FIXTURE), this->Fixture.GetErrorMessage().c_str()); }

  void boundedSplineOrder_data()
  {
    // The cells must have exactly the column's type, which QFETCH names again; hence the u and ull
    // suffixes in the rows.
    QTest::addColumn<unsigned int>("requested");
    QTest::addColumn<qulonglong>("length");
    QTest::addColumn<unsigned int>("expected");
    // A single sample leaves the requested order alone. From two samples on, the rows agree with a
    // limit of 2 * (length - 1): 2 for two samples, 4 for three, and 6 for four, which no longer
    // touches a quintic.
    QTest::newRow("cubic, one sample") << 3u << 1ull << 3u;
    QTest::newRow("cubic, two samples") << 3u << 2ull << 2u;
    QTest::newRow("quadratic, two samples") << 2u << 2ull << 2u;
    QTest::newRow("quintic, two samples") << 5u << 2ull << 2u;
    QTest::newRow("quintic, three samples") << 5u << 3ull << 4u;
    QTest::newRow("quartic, three samples") << 4u << 3ull << 4u;
    QTest::newRow("quintic, four samples") << 5u << 4ull << 5u;
    QTest::newRow("cubic, three samples") << 3u << 3ull << 3u;
    QTest::newRow("linear, two samples") << 1u << 2ull << 1u;
  }

  void boundedSplineOrder()
  {
    QFETCH(unsigned int, requested);
    QFETCH(qulonglong, length);
    QFETCH(unsigned int, expected);
    QCOMPARE(tarnel_itk::BoundedSplineOrder(requested, length), expected);
  }

  // A two-slice volume: the cubic spline would read past the coefficients
  // at the far slice. The bounded interpolator uses the quadratic one there,
  // still passes through the samples, and gives the order back for a larger
  // image.
  void boundedSplineInterpolator()
  {
    using ImageType = itk::Image<float, 3>;
    // Values rise by 1.5 from voxel to voxel, so no two are equal and a sample taken from the
    // wrong place shows up.
    auto makeImage = [](itk::SizeValueType slices) {
      ImageType::Pointer image = ImageType::New();
      ImageType::SizeType size{ { 4, 4, slices } };
      image->SetRegions(size);
      image->Allocate();
      float value = 0.0f;
      for (itk::ImageRegionIterator<ImageType> it(image, image->GetBufferedRegion()); !it.IsAtEnd(); ++it)
        it.Set(value += 1.5f);
      return image;
    };
    using Interpolator = tarnel_itk::BoundedBSplineInterpolator<ImageType>;
    Interpolator::Pointer spline = Interpolator::New();
    spline->SetSplineOrder(3);
    ImageType::Pointer thin = makeImage(2);
    // The order is fitted when the image is set, because only then are its lengths known: two
    // slices bring the requested 3 down to 2, while the request itself is remembered.
    spline->SetInputImage(thin);
    QCOMPARE(spline->GetSplineOrder(), 2u);
    QCOMPARE(spline->GetRequestedSplineOrder(), 3u);
    // A spline with its coefficients computed passes through its samples, so the value on a voxel
    // must be the voxel, up to rounding; both corners and a point on the far slice are tried.
    for (const ImageType::IndexType index :
      { ImageType::IndexType{ { 0, 0, 0 } }, ImageType::IndexType{ { 3, 3, 1 } }, ImageType::IndexType{ { 1, 2, 1 } } })
    {
      itk::ContinuousIndex<double, 3> at(index);
      QVERIFY(std::abs(spline->EvaluateAtContinuousIndex(at) - thin->GetPixel(index)) < 1e-3);
    }
    // Still inside the image, which reaches half a voxel past the last centres (3.5, 3.5 and 1.5),
    // but with a neighbourhood that extends beyond the samples on all three axes.
    itk::ContinuousIndex<double, 3> edge;
    edge[0] = 3.4;
    edge[1] = 3.4;
    edge[2] = 1.4;
    QVERIFY(std::isfinite(spline->EvaluateAtContinuousIndex(edge)));

    ImageType::Pointer thick = makeImage(5);
    // Five slices allow the cubic again, which shows that the lowered order was not stored over
    // the request.
    spline->SetInputImage(thick);
    QCOMPARE(spline->GetSplineOrder(), 3u);
    // The shortest axes have four samples, enough for a quintic, so the order is taken unchanged.
    spline->SetSplineOrder(5); // recomputes the coefficients of the image already set
    QCOMPARE(spline->GetSplineOrder(), 5u);
    const ImageType::IndexType inside{ { 2, 1, 3 } };
    QVERIFY(std::abs(spline->EvaluateAtContinuousIndex(itk::ContinuousIndex<double, 3>(inside)) -
                     thick->GetPixel(inside)) < 1e-3);
  }

  // The half-offset linear interpolator gives, through the resampling
  // filter's truncation, exactly the voxels of the rounding wrapper over a
  // linear interpolator: halves away from zero, fractions on either side of
  // a half, grid points on voxels and the voxel types' limits.
  void halfOffsetInterpolatorRounds_data()
  {
    QTest::addColumn<QString>("type");
    QTest::addColumn<double>("shift");
    for (const char* type : { "char", "unsigned char", "short", "unsigned short", "int", "unsigned int", "long" })
    {
      // The half-way grid is the same in both rows of a type; the shift changes only which
      // fractions the 0.3 grid meets.
      QTest::newRow(qPrintable(QString("%1, on voxels").arg(type))) << QString(type) << 0.0;
      QTest::newRow(qPrintable(QString("%1, shifted 0.25").arg(type))) << QString(type) << 0.25;
    }
  }

  void halfOffsetInterpolatorRounds()
  {
    QFETCH(QString, type);
    QFETCH(double, shift);
    ResampledVoxels counts;
    // The name "char" stands for signed char, since the sign of plain char depends on the
    // platform. The last branch takes whatever is left, so a new row in the table needs its own
    // branch here or it would run as long.
    if (type == "char")
      counts = CompareHalfOffsetResampling<signed char>(shift);
    else if (type == "unsigned char")
      counts = CompareHalfOffsetResampling<unsigned char>(shift);
    else if (type == "short")
      counts = CompareHalfOffsetResampling<short>(shift);
    else if (type == "unsigned short")
      counts = CompareHalfOffsetResampling<unsigned short>(shift);
    else if (type == "int")
      counts = CompareHalfOffsetResampling<int>(shift);
    else if (type == "unsigned int")
      counts = CompareHalfOffsetResampling<unsigned int>(shift);
    else
      counts = CompareHalfOffsetResampling<long>(shift);
    // Without a shift there are 127 and 211 points along x, times 3 rows and 2 slices, which makes
    // 2028 voxels; a shift of 0.25 leaves 210 points on the second grid and 2022 voxels. The check
    // guards against a grid that came out nearly empty.
    QVERIFY(counts.voxels > 1000);
    QCOMPARE(counts.different, std::size_t(0));
    // The grid exercises the rounding (a quarter of the points or more) and
    // the limits.
    QVERIFY2(counts.rounded * 4 >= counts.voxels,
      qPrintable(QString("%1 of %2 voxels rounded").arg(counts.rounded).arg(counts.voxels)));
    QVERIFY(counts.atEnds > 0);
  }

  // The truncation of the offset value is std::round of the value, for
  // halves, their neighbours and values too large to have a fraction.
  void offsetForTruncation_data()
  {
    QTest::addColumn<double>("value");
    // The largest double below 0.5. Adding a plain 0.5 to it rounds up to exactly 1.0, which would
    // truncate to 1 instead of 0, so the offset has to be chosen with more care.
    const double belowHalf = std::nextafter(0.5, 0.0);
    QTest::newRow("zero") << 0.0;
    QTest::newRow("negative zero") << -0.0;
    QTest::newRow("one half") << 0.5;
    QTest::newRow("minus one half") << -0.5;
    QTest::newRow("just below one half") << belowHalf;
    QTest::newRow("just above minus one half") << -belowHalf;
    QTest::newRow("2.5") << 2.5;
    QTest::newRow("-2.5") << -2.5;
    QTest::newRow("just below 2.5") << std::nextafter(2.5, 0.0);
    QTest::newRow("just above 1.5") << std::nextafter(1.5, 2.0);
    // This and the next row lie half a unit outside the range of short; the function works on
    // doubles and must round them like other values.
    QTest::newRow("32767.5") << 32767.5;
    QTest::newRow("-32768.5") << -32768.5;
    // From 2^51 to 2^52 doubles lie 0.5 apart, so this is the largest one that has a fraction. The
    // rows after it are whole numbers already and must come back unchanged.
    QTest::newRow("2^52 - 0.5") << std::ldexp(1.0, 52) - 0.5;
    QTest::newRow("2^52 + 1") << std::ldexp(1.0, 52) + 1.0;
    QTest::newRow("-(2^53 + 2)") << -(std::ldexp(1.0, 53) + 2.0);
    QTest::newRow("1e300") << 1e300;
  }

  void offsetForTruncation()
  {
    QFETCH(double, value);
    const double rounded = std::trunc(tarnel_itk::OffsetForTruncation(value));
    QCOMPARE(rounded, std::round(value));
    // Zero and minus zero compare as equal, so the sign needs its own check: std::round(-0.5) is
    // -1, but the value just above it rounds to minus zero.
    QCOMPARE(std::signbit(rounded), std::signbit(std::round(value)));
  }

  void splitString_data()
  {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separators");
    QTest::addColumn<QStringList>("expected");
    // Empty pieces are dropped wherever they arise: at the start, at the end or between doubled
    // separators. Blanks count as text unless the separators include them.
    QTest::newRow("commas only") << ",,,"
                                 << "," << QStringList();
    QTest::newRow("empty") << ""
                           << "," << QStringList();
    QTest::newRow("doubled and trailing") << "1,22,,333,"
                                          << "," << QStringList{ "1", "22", "333" };
    QTest::newRow("blanks kept") << " a b,c "
                                 << "," << QStringList{ " a b", "c " };
    QTest::newRow("two separators") << "a b,c"
                                    << ", " << QStringList{ "a", "b", "c" };
    // With nothing to split at, the whole text is one piece.
    QTest::newRow("no separators") << "a,b"
                                   << "" << QStringList{ "a,b" };
  }

  void splitString()
  {
    QFETCH(QString, text);
    QFETCH(QString, separators);
    QFETCH(QStringList, expected);
    // The entry already present shows that pieces are appended and the vector is not cleared. The
    // call below needs its leading colons, because inside the class the plain name means this test
    // slot.
    std::vector<std::string> pieces{ "kept" };
    ::splitString(text.toStdString(), separators.toStdString(), pieces);
    QCOMPARE(strings(pieces), QStringList{ "kept" } + expected);
  }

  void splitFilenames_data()
  {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("commas only") << ",,," << QStringList();
    QTest::newRow("stray commas") << ",a.nrrd,,b.nrrd," << QStringList{ "a.nrrd", "b.nrrd" };
    // Quotes matter only around a comma: they then hold the name together and are removed. A
    // quoted name without a comma, as in the next row, keeps its quotes.
    QTest::newRow("quoted comma") << "\"a,b.nrrd\",c.nrrd" << QStringList{ "a,b.nrrd", "c.nrrd" };
    QTest::newRow("quoted without comma") << "\"a.nrrd\",c.nrrd" << QStringList{ "\"a.nrrd\"", "c.nrrd" };
    // What is removed is the first and the last character of the piece, whatever they are: x"a,b"y
    // loses the x and the y and keeps its quotes.
    QTest::newRow("outer characters lost") << "x\"a,b\"y,c" << QStringList{ "\"a,b\"", "c" };
    // A quote without a partner protects nothing, so the text is split at each comma and the quote
    // stays in the first name.
    QTest::newRow("unclosed quote") << "\"a,b,c" << QStringList{ "\"a", "b", "c" };
  }

  void splitFilenames()
  {
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    std::vector<std::string> names{ "kept" };
    ::splitFilenames(text.toStdString(), names);
    QCOMPARE(strings(names), QStringList{ "kept" } + expected);
  }

  void rewrite_data()
  {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("expected");
    // Flags keep the order in which they were first given and positional arguments follow in their
    // own order. A flag's value moves with it.
    QTest::newRow("positionals go last") << QStringList{ "in", "-t", "Int", "out", "--echo" }
                                         << QStringList{ "tool", "-t", "Int", "--echo", "in", "out" };
    QTest::newRow("value takes the next argument")
      << QStringList{ "-t", "-5", "--echo" } << QStringList{ "tool", "-t", "-5", "--echo" };
    // A value flag with nothing after it gets an empty value, and so does not swallow the
    // positional that is moved behind it.
    QTest::newRow("value flag last") << QStringList{ "in", "--type" } << QStringList{ "tool", "--type", "", "in" };
    QTest::newRow("switch twice counts once") << QStringList{ "--echo", "--echo" } << QStringList{ "tool", "--echo" };
    // A repeated single-value flag keeps its first place but takes the last value, so -t stays
    // ahead of --echo with B.
    QTest::newRow("last value wins") << QStringList{ "-t", "A", "--echo", "-t", "B" }
                                     << QStringList{ "tool", "-t", "B", "--echo" };
    QTest::newRow("group of letters") << QStringList{ "-ab", "x" } << QStringList{ "tool", "-a", "-b", "x" };
    QTest::newRow("lone dash and empty are positional") << QStringList{ "-", "" } << QStringList{ "tool", "-", "" };
    // Flags that may repeat keep each value. They come out ordered by flag, "--many" before "-m"
    // because a dash sorts before a letter, and the values of one flag stay in the order given.
    QTest::newRow("multiple values sorted by flag") << QStringList{ "-m", "1", "--many", "2", "-m", "3" }
                                                    << QStringList{ "tool", "--many", "2", "-m", "1", "-m", "3" };
    // Both aliases become -t before repeats are settled, so the two count as one flag and the last
    // value, 2, wins.
    QTest::newRow("aliases") << QStringList{ "-y", "1", "--why", "2" } << QStringList{ "tool", "-t", "2" };
    // After the double dash a value flag is dropped together with its value, while a plain word is
    // kept as a positional; the double dash itself disappears too.
    QTest::newRow("after -- flags are dropped")
      << QStringList{ "--echo", "--", "-t", "A", "in" } << QStringList{ "tool", "--echo", "in" };
  }

  void rewrite()
  {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, expected);
    tarnel_cli::ArgumentTables tables;
    // A flag that may repeat is listed here as well as in MultipleFlags: the first table says that
    // it takes a value, the second that its values add up.
    tables.ValueFlags = { "-t", "--type", "-m", "--many" };
    tables.MultipleFlags = { "-m", "--many" };
    tables.ShortAliases["-y"] = "-t";
    tables.LongAliases["--why"] = "-t";
    std::vector<std::string> all = { "tool" };
    const std::vector<std::string> given = words(arguments);
    all.insert(all.end(), given.begin(), given.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of all, so that vector must not grow or be changed from
    // here on. For an empty word, &word[0] points to its terminator, which gives a valid empty
    // argument.
    for (std::string& word : all)
      argv.push_back(&word[0]);
    QCOMPARE(strings(tarnel_cli::RewriteArguments(static_cast<int>(argv.size()), argv.data(), tables)), expected);
  }

  void generatedParser()
  {
    // Has to stay ahead of the first run. No slot declared earlier runs the tool, so there is no
    // output yet.
    QCOMPARE(this->Fixture.GetStandardOutput(), std::string());
    // One command line covers many forms: a deprecated flag (-k), two grouped switches (-vq),
    // values that start with a dash (-2), repeated flags, a quoted comma in a file list, and
    // "4,,5,", whose empty pieces vanish to leave 4 and 5.
    QCOMPARE(RunTool(this->Fixture, { "--echo", "-k", "4", "--ratio", "1e-3", "-vq", "--label", "a b", "--extra",
                                      "\"x,1.txt\",y.txt", "--extra", "z.txt", "-l", "7", "-l", "-2", "--seed", "1,2,3",
                                      "--seed", "4,5,6", "--sizes", "4,,5,", "--xml", "in.nrrd", "out.nrrd" }),
      0);
    const std::string out = this->Fixture.GetStandardOutput();
    QVERIFY2(out.find("Flag \"-k\" is deprecated. Please use flag \"-c\" instead. \n") != std::string::npos,
      out.c_str());
    // Compared as one block, so the order, the names and the spacing of the echo are all fixed.
    // Parameters not given show their defaults, lists end in a comma and a blank, and each use of
    // a repeated list flag has its own indexed line.
    const std::string echo = "Command Line Arguments\n"
                             "    count: 4\n"
                             "    ratio: 0.001\n"
                             "    scale: 2.25\n"
                             "    verbose: 1\n"
                             "    quiet: 1\n"
                             "    label: a b\n"
                             "    mode: Fast\n"
                             "    level: 0.5\n"
                             "    sizes: 4, 5, \n"
                             "    weights: 0.5, 1.5, \n"
                             "    names: x, y, \n"
                             "extraFiles[0]: x,1.txt y.txt \n"
                             "extraFiles[1]: z.txt \n"
                             "    levels: 7, -2, \n"
                             "seeds[0]: 1 2 3 \n"
                             "seeds[1]: 4 5 6 \n"
                             "    outputDirectory: \n"
                             "    inputVolume: in.nrrd\n"
                             "    outputVolume: out.nrrd\n"
                             "    total: 0.5\n"
                             "    echoSwitch: 1\n"
                             "    xmlSwitch: 1\n"
                             "    processInformationAddressString: 0\n"
                             "    returnParameterFile: \n";
    QVERIFY2(out.find(echo) != std::string::npos, out.c_str());
    QVERIFY(out.find("progress block: no") != std::string::npos);
  }

  void generatedDefaultsAndHelp()
  {
    // An alias that is not deprecated sets the count without a notice, which the search for
    // "deprecated" below confirms; it also shows that the output of the previous test is gone.
    QCOMPARE(RunTool(this->Fixture, { "--echo", "--number", "2", "in", "out" }), 0);
    const std::string out = this->Fixture.GetStandardOutput();
    QVERIFY(
      out.find("    count: 2\n    ratio: 0.5\n    scale: 2.25\n    verbose: 0\n    quiet: 0\n    label: none\n") !=
      std::string::npos);
    QVERIFY(out.find("deprecated") == std::string::npos);
    QCOMPARE(RunTool(this->Fixture, { "--echo", "-n", "1", "in", "out" }), 0);
    QVERIFY(this->Fixture.GetStandardOutput().find("    count: 1\n") != std::string::npos);
    // A deprecated long flag still sets its value, and the notice names its replacement.
    QCOMPARE(RunTool(this->Fixture, { "--echo", "--older-count", "5", "in", "out" }), 0);
    QVERIFY(this->Fixture.GetStandardOutput().find(
              "Long flag \"--older-count\" is deprecated. Please use long flag \"--count\" instead. \n") !=
            std::string::npos);
    QVERIFY(this->Fixture.GetStandardOutput().find("    count: 5\n") != std::string::npos);
    // A short and a long flag of one parameter are two flags to the parser.
    QCOMPARE(RunTool(this->Fixture, { "-n", "1", "--number", "2", "in", "out" }), 1);
    QCOMPARE(RunTool(this->Fixture, { "--help" }), 0);
    // The usage text wraps long lines; compare with white space folded.
    const std::string help = QString::fromStdString(this->Fixture.GetStandardOutput()).simplified().toStdString();
    QVERIFY(help.find("How many 'things' (value: 3)") != std::string::npos);
    QVERIFY(help.find("Talk more (value: 0)") != std::string::npos);
    QVERIFY(help.find("Description: Declares one parameter") != std::string::npos);
    QVERIFY(help.find("Author(s): The Tarnel developers") != std::string::npos);
    QVERIFY(help.find("Acknowledgements: None.") != std::string::npos);
    QVERIFY(help.find("Address of a structure to store process information (progress, abort, etc.). (value: 0)") !=
            std::string::npos);
    QCOMPARE(RunTool(this->Fixture, { "--version" }), 0);
    QVERIFY(this->Fixture.GetStandardOutput().find("1.2.3") != std::string::npos);
    // A return parameter has no argument.
    QCOMPARE(RunTool(this->Fixture, { "--total", "3", "in", "out" }), 1);
    // Each of these three values is refused while parsing, which ends the tool with status 1. The
    // last run's error text is then checked.
    QCOMPARE(RunTool(this->Fixture, { "--mode", "Medium", "in", "out" }), 1);
    QCOMPARE(RunTool(this->Fixture, { "--level", "2.5", "in", "out" }), 1);
    QCOMPARE(RunTool(this->Fixture, { "--count", "x", "in", "out" }), 1);
    QVERIFY(this->Fixture.GetStandardError().find("PARSE ERROR") != std::string::npos);
    // "--" does not leave the parser ignoring arguments in later calls.
    QCOMPARE(RunTool(this->Fixture, { "--", "--count", "4", "in", "out" }), 0);
    // The run before succeeded because the flag after the double dash was dropped, as in the last
    // row of the rewriting table. The same flag must be read again here.
    QCOMPARE(RunTool(this->Fixture, { "--echo", "--count", "4", "in", "out" }), 0);
    QVERIFY(this->Fixture.GetStandardOutput().find("    count: 4\n") != std::string::npos);
  }

  void processInformationAddress()
  {
    // Text that is zero, empty or no address at all gives a null pointer, not an error.
    QVERIFY(tarnel_cli::ResolveProcessInformation("0") == nullptr);
    QVERIFY(tarnel_cli::ResolveProcessInformation("") == nullptr);
    QVERIFY(tarnel_cli::ResolveProcessInformation("not an address") == nullptr);
    ModuleProcessInformation information;
    information.Initialize();
    char address[32];
    // The address is passed to the tool as text; %p requires a void pointer, hence the cast.
    std::snprintf(address, sizeof(address), "%p", static_cast<void*>(&information));
    // The text is a correct address of a living block, yet it resolves to null until the block is
    // registered. This keeps an arbitrary number on the command line from being used as a pointer.
    QVERIFY(tarnel_cli::ResolveProcessInformation(address) == nullptr);
    ModuleProcessInformationRegistry::Register(&information);
    QCOMPARE(tarnel_cli::ResolveProcessInformation(address), &information);
    // A block must leave the registry before its memory goes, since the address would otherwise
    // still resolve.
    ModuleProcessInformationRegistry::Unregister(&information);
    QVERIFY(tarnel_cli::ResolveProcessInformation(address) == nullptr);
    // Run is called directly here to pass a progress block, so capturing has to be switched on
    // first for the output to be readable.
    this->Fixture.SetCaptureOutput(true);
    // The block was unregistered above and the test does not register it again, so the "yes" comes
    // from what Run itself does with it.
    QCOMPARE(this->Fixture.Run({ "in", "out" }, &information), 0);
    QVERIFY(this->Fixture.GetStandardOutput().find("progress block: yes") != std::string::npos);
  }

  void dispatch_data()
  {
    QTest::addColumn<Component>("type");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("width");
    // The width is the size in bytes of the voxel type handed to the callback. The 8 for ulong
    // holds where long has 64 bits. A width of 0 stands for a callback that was not called.
    QTest::newRow("uchar") << Component::UCHAR << 0 << 1;
    QTest::newRow("ushort") << Component::USHORT << 0 << 2;
    QTest::newRow("int") << Component::INT << 0 << 4;
    QTest::newRow("ulong") << Component::ULONG << 0 << 8;
    QTest::newRow("long long") << Component::LONGLONG << 0 << 8;
    QTest::newRow("double") << Component::DOUBLE << 0 << 8;
    QTest::newRow("unknown") << Component::UNKNOWNCOMPONENTTYPE << 1 << 0;
    QTest::newRow("long double") << Component::LDOUBLE << 1 << 0;
  }

  void dispatch()
  {
    QFETCH(Component, type);
    QFETCH(int, status);
    QFETCH(int, width);
    int seen = 0;
    // The callback receives a value only for its type; sizeof tells which instantiation ran. For a
    // type without a worker the result is 1 and seen stays 0.
    const int result = tarnel_cli::DispatchScalarComponentType(type, [&](auto voxel) {
      seen = static_cast<int>(sizeof(voxel));
      return 0;
    });
    QCOMPARE(result, status);
    QCOMPARE(seen, width);
    // The question asked beforehand must agree with what the dispatch does, or a caller would
    // refuse a usable type or start on an unusable one.
    QCOMPARE(tarnel_cli::HasScalarWorker(type), status == 0);
  }

  void imageTypes()
  {
    QTemporaryDir folder;
    const std::string a = folder.filePath("a.nrrd").toStdString();
    QVERIFY(WriteVolume(a, MakeVolume(Component::SHORT, 2, 2, 2, { 1 })));
    // Both start as unknown, so the values found afterwards can only come from the file.
    itk::CommonEnums::IOPixel pixel = itk::CommonEnums::IOPixel::UNKNOWNPIXELTYPE;
    Component component = Component::UNKNOWNCOMPONENTTYPE;
    itk::GetImageType(a, pixel, component);
    QCOMPARE(component, Component::SHORT);
    QCOMPARE(pixel, itk::CommonEnums::IOPixel::SCALAR);
    bool thrown = false;
    try
    {
      itk::GetImageType(folder.filePath("missing.nrrd").toStdString(), pixel, component);
    }
    catch (itk::ExceptionObject&)
    {
      thrown = true;
    }
    QVERIFY(thrown);
    // A failed read leaves the earlier answer in place.
    QCOMPARE(component, Component::SHORT);
    // Starts with one entry, so that the call with no names shows that old contents are cleared.
    std::vector<itk::CommonEnums::IOPixel> pixels{ pixel };
    std::vector<Component> components;
    itk::GetImageTypes({}, pixels, components);
    QVERIFY(pixels.empty() && components.empty());
    thrown = false;
    try
    {
      // The second of three names is missing. One entry in each list afterwards shows that the
      // first file was recorded and that the exception ended the work before the third.
      itk::GetImageTypes({ a, folder.filePath("missing.nrrd").toStdString(), a }, pixels, components);
    }
    catch (itk::ExceptionObject&)
    {
      thrown = true;
    }
    QVERIFY(thrown);
    QCOMPARE(components.size(), std::size_t(1));
    QCOMPARE(pixels.size(), std::size_t(1));
  }

  void watcherRecordMode()
  {
    FilterType::Pointer filter = FilterType::New();
    ModuleProcessInformation information;
    information.Initialize();
    int calls = 0;
    information.SetProgressCallback(countCall, &calls);
    std::string output;
    {
      // The last two numbers are the share of the overall progress that belongs to this filter and
      // where that share begins: half the bar, starting at half.
      tarnel_itk::PluginFilterWatcher watcher(filter, "Half way", &information, 0.5, 0.5);
      output = stdoutOf([&] {
        filter->InvokeEvent(itk::StartEvent());
        filter->UpdateProgress(0.5f);
      });
      // Overall progress is 0.5 + 0.5 * 0.5 = 0.75, while the stage progress is the filter's own
      // 0.5. The two calls are one for the start and one for the progress event.
      QCOMPARE(information.Progress, 0.75f);
      QCOMPARE(information.StageProgress, 0.5f);
      QCOMPARE(std::string(information.ProgressMessage), std::string("Half way"));
      QCOMPARE(calls, 2);
      // The abort request is noticed at the next progress event, which passes it on to the filter,
      // sets both progress values to zero and still calls the callback.
      information.Abort = 1;
      filter->UpdateProgress(0.6f);
      QVERIFY(filter->GetAbortGenerateData());
      QCOMPARE(information.Progress, 0.0f);
      QCOMPARE(information.StageProgress, 0.0f);
      QCOMPARE(calls, 3);
      // With no callback the block must still be updated: 0.5 + 0.5 * 1.0 gives 1, and the count
      // stays at 3.
      information.SetProgressCallback(nullptr, nullptr);
      information.Abort = 0;
      filter->UpdateProgress(1.0f);
      QCOMPARE(information.Progress, 1.0f);
      QCOMPARE(calls, 3);
      filter->InvokeEvent(itk::EndEvent());
      QCOMPARE(information.Progress, 0.0f);
      QVERIFY(information.ElapsedTime >= 0.0);
    }
    // With a block to write to, the start and progress events print nothing.
    QCOMPARE(output, std::string());
  }

  void watcherLongComment()
  {
    FilterType::Pointer filter = FilterType::New();
    ModuleProcessInformation information;
    information.Initialize();
    // A marker at index 1023: the copy of the 1500 characters has to stop before it and leave it
    // as it was.
    information.ProgressMessage[1023] = 'Z';
    const std::string comment(1500, 'c');
    tarnel_itk::PluginFilterWatcher watcher(filter, comment.c_str(), &information);
    filter->InvokeEvent(itk::StartEvent());
    // The length is given explicitly because the marker takes the place of a terminator, so the
    // text cannot be read as a C string.
    QCOMPARE(std::string(information.ProgressMessage, 1023), std::string(1023, 'c'));
    QCOMPARE(information.ProgressMessage[1023], 'Z');
  }

  void watcherAbortAndIterations_data()
  {
    QTest::addColumn<bool>("record");
    QTest::addColumn<bool>("abort");
    QTest::addColumn<int>("iterations");
    QTest::addColumn<QString>("expected");
    for (bool record : { false, true })
    {
      const QString mode = record ? "record mode" : "tag mode";
      // The events are raised without a start event, so the expected text holds nothing but the
      // marks of the iterations and the abort, the latter on a new line.
      QTest::newRow(qPrintable(mode + ", abort")) << record << true << 0 << "\n-------Aborted\n";
      QTest::newRow(qPrintable(mode + ", three iterations")) << record << false << 3 << " # # #";
      QTest::newRow(qPrintable(mode + ", iteration then abort")) << record << true << 1 << " #\n-------Aborted\n";
    }
  }

  void watcherAbortAndIterations()
  {
    // Abort and iteration events print on standard output in both modes,
    // and write nothing into the progress block.
    QFETCH(bool, record);
    QFETCH(bool, abort);
    QFETCH(int, iterations);
    QFETCH(QString, expected);
    FilterType::Pointer filter = FilterType::New();
    ModuleProcessInformation information;
    information.Initialize();
    int calls = 0;
    information.SetProgressCallback(countCall, &calls);
    // A null block selects tag mode. The checks on the block at the end then hold because the
    // watcher does not know it.
    tarnel_itk::PluginFilterWatcher watcher(filter, "Cast image", record ? &information : nullptr);
    const std::string output = stdoutOf([&] {
      for (int i = 0; i < iterations; ++i)
      {
        filter->InvokeEvent(itk::IterationEvent());
      }
      if (abort)
      {
        filter->InvokeEvent(itk::AbortEvent());
      }
    });
    QCOMPARE(QString::fromStdString(output), expected);
    QCOMPARE(watcher.GetIterations(), iterations);
    QCOMPARE(calls, 0);
    QCOMPARE(information.Progress, 0.0f);
    QCOMPARE(std::string(information.ProgressMessage), std::string());
  }

  void watcherWithoutFilter()
  {
    // A watcher of no filter is made (the toolkit's own watcher would fail
    // on it), names "None" at its start and end and ignores progress.
    /// The operations the filter's events call, called here directly.
    struct Watcher : tarnel_itk::PluginFilterWatcher
    {
      using tarnel_itk::PluginFilterWatcher::EndFilter;
      using tarnel_itk::PluginFilterWatcher::PluginFilterWatcher;
      using tarnel_itk::PluginFilterWatcher::ShowProgress;
      using tarnel_itk::PluginFilterWatcher::StartFilter;
    };
    // With no filter there is nothing to raise events, so the handlers are called directly; the
    // using declarations above make them reachable from the test.
    Watcher watcher(nullptr, "Nothing", nullptr);
    const std::string output = stdoutOf([&] {
      watcher.StartFilter();
      watcher.ShowProgress();
      watcher.EndFilter();
    });
    // rfind with position 0 can match only at the very start, so this is a test for a prefix.
    QVERIFY2(output.rfind("<filter-start>\n<filter-name>None</filter-name>\n<filter-comment> \"", 0) == 0,
      output.c_str());
    // The end tags follow the start tags at once, which shows that ShowProgress printed nothing in
    // between.
    QVERIFY2(output.find("</filter-comment>\n</filter-start>\n<filter-end>\n<filter-name>None</filter-name>\n"
                         "<filter-time>") != std::string::npos,
      output.c_str());
    QCOMPARE(watcher.GetSteps(), 0);
  }

  void watcherTagMode()
  {
    FilterType::Pointer filter = FilterType::New();
    std::string output;
    {
      // The filter owns the first half of the bar, so a third of its work gives 0 + 0.5 / 3,
      // printed as 0.166667 with the stream's six digits.
      tarnel_itk::PluginFilterWatcher watcher(filter, "Cast image", nullptr, 0.5, 0.0);
      output = stdoutOf([&] {
        filter->InvokeEvent(itk::StartEvent());
        filter->UpdateProgress(1.0f / 3.0f);
        filter->InvokeEvent(itk::EndEvent());
      });
    }
    // The expected text stops at the time tag, since the elapsed time differs from run to run.
    QVERIFY2(output.rfind("<filter-start>\n<filter-name>CastImageFilter</filter-name>\n"
                          "<filter-comment> \"Cast image\" </filter-comment>\n</filter-start>\n"
                          "<filter-progress>0.166667</filter-progress>\n"
                          "<filter-stage-progress>0.333333</filter-stage-progress>\n"
                          "<filter-end>\n<filter-name>CastImageFilter</filter-name>\n<filter-time>",
               0) == 0,
      output.c_str());
    // The closing tag has 13 characters and no line break after it. The prefix check above has
    // already returned from the test if the output were too short for this subtraction.
    QVERIFY(output.compare(output.size() - 13, 13, "</filter-end>") == 0);
  }
};

// Runs the tests with a core application only, so no display is needed. The moc file is included
// below because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(ToolScaffoldingTest)
#include "ToolScaffoldingTest.moc"
