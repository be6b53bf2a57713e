/*
 * Labels the unknown pixels of a mask as foreground or background by one round of graph cutting on
 * colour. Pixels are split by their mask label into two sets of samples, each set is clustered by
 * k-means, and the clusters start one mixture of Gaussians a side, which is learnt once more from
 * each pixel's likeliest component. The two models then price each unknown pixel for either side,
 * neighbour links price a border between pixels, and the minimum cut picks the labels. The mask is
 * written only in the last loop, so a failure before it leaves the mask untouched. Both
 * clusterings draw from the shared cv::theRNG(), background first, so their order is part of the
 * result.
 */
#include "tryon/pipeline/VZPlateCut.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/imgproc/detail/gcgraph.hpp>
#include <vector>

#include "kit/core/Expects.h"

// Every step reckons as OpenCV's GrabCut does, operation for operation, so that the colour models,
// the links and so the labels come out the same to the last bit.
namespace {

constexpr int kComponents = 5;    // colours a model mixes
constexpr double kGamma = 50;     // the weight of a link between neighbours of one colour
constexpr int kMeansRounds = 10;  // k-means rounds for the first models

// Sure and probable labels count alike when the colours are learnt; only the graph tells them
// apart.
bool isBackground(uchar m) {
  return m == cv::GC_BGD || m == cv::GC_PR_BGD;
}

// A mixture of Gaussians over BGR, learnt from samples given to its components.
struct Mixture {
  // The mean, inverse and scale of a component hold only while its weight is above 0: one left
  // without samples keeps its old values, and density() passes over it by the weight.
  double weight[kComponents] = {}, mean[kComponents][3] = {}, inverse[kComponents][3][3] = {}, scale[kComponents] = {};
  double sums[kComponents][3] = {}, products[kComponents][3][3] = {};
  int counts[kComponents] = {}, total = 0;

  void beginLearning() {
    for (int c = 0; c < kComponents; ++c) {
      for (int i = 0; i < 3; ++i) {
        sums[c][i] = 0;
        for (int j = 0; j < 3; ++j) products[c][i][j] = 0;
      }
      counts[c] = 0;
    }
    total = 0;
  }
  void add(int c, const double* v) {
    for (int i = 0; i < 3; ++i) sums[c][i] += v[i];
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) products[c][i][j] += v[i] * v[j];
    ++counts[c], ++total;
  }
  // False where a covariance stays singular (OpenCV throws there).
  bool endLearning() {
    // A false return leaves the later components unlearnt, so the caller has to drop the whole
    // model.
    for (int c = 0; c < kComponents; ++c) {
      const int n = counts[c];
      if (n == 0) {
        weight[c] = 0;
        continue;
      }
      weight[c] = double(n) / total;
      double* m = mean[c];
      for (int i = 0; i < 3; ++i) m[i] = sums[c][i] / n;
      double v[9];
      // Covariance as the mean of the products less the product of the means: for values 10 and 14
      // in one channel, 296 / 2 - 12 * 12 = 4.
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) v[3 * i + j] = products[c][i][j] / n - m[i] * m[j];
      auto determinant = [&v] {
        return v[0] * (v[4] * v[8] - v[5] * v[7]) - v[1] * (v[3] * v[8] - v[5] * v[6]) +
               v[2] * (v[3] * v[7] - v[4] * v[6]);
      };
      double d = determinant();
      // A component of one flat colour has a covariance of zeros; 0.01 on the diagonal lifts its
      // determinant to about 1e-6, which passes the test below.
      if (d <= 1e-6) {  // white noise added to a singular covariance
        v[0] += 0.01, v[4] += 0.01, v[8] += 0.01;
        d = determinant();
      }
      // Written as a negated comparison so that a NaN determinant fails too.
      if (!(d > std::numeric_limits<double>::epsilon())) return false;
      auto& q = inverse[c];
      q[0][0] = (v[4] * v[8] - v[5] * v[7]) / d;
      q[1][0] = -(v[3] * v[8] - v[5] * v[6]) / d;
      q[2][0] = (v[3] * v[7] - v[4] * v[6]) / d;
      q[0][1] = -(v[1] * v[8] - v[2] * v[7]) / d;
      q[1][1] = (v[0] * v[8] - v[2] * v[6]) / d;
      q[2][1] = -(v[0] * v[7] - v[1] * v[6]) / d;
      q[0][2] = (v[1] * v[5] - v[2] * v[4]) / d;
      q[1][2] = -(v[0] * v[5] - v[2] * v[3]) / d;
      q[2][2] = (v[0] * v[4] - v[1] * v[3]) / d;
      // The constant factor of a Gaussian in three dimensions is left out. It is the same for both
      // sides, so it shifts both costs of a pixel equally and the cut stays the same.
      scale[c] = 1.0 / std::sqrt(d);
    }
    return true;
  }
  double density(int c, const double* v) const {
    if (!(weight[c] > 0)) return 0;
    const double a = v[0] - mean[c][0], b = v[1] - mean[c][1], e = v[2] - mean[c][2];
    const auto& q = inverse[c];
    const double mult = a * (a * q[0][0] + b * q[1][0] + e * q[2][0]) + b * (a * q[0][1] + b * q[1][1] + e * q[2][1]) +
                        e * (a * q[0][2] + b * q[1][2] + e * q[2][2]);
    return scale[c] * std::exp(-0.5 * mult);
  }
  double density(const double* v) const {
    double r = 0;
    for (int c = 0; c < kComponents; ++c) r += weight[c] * density(c, v);
    return r;
  }
  // Compares the densities without the components' weights. Where every density underflows to 0,
  // the answer is component 0.
  int likeliest(const double* v) const {
    int best = 0;
    double most = 0;
    for (int c = 0; c < kComponents; ++c) {
      const double p = density(c, v);
      if (p > most) best = c, most = p;
    }
    return best;
  }
};

// Samples of three floats, stored by channel so that the distances of many go at once.
struct Samples {
  std::vector<float> c[3];
  int size() const { return int(c[0].size()); }
  void add(const uchar* p) {
    for (int k = 0; k < 3; ++k) c[k].push_back(float(p[k]));
  }
};

// The squared distances of all samples from a point, as OpenCV's normL2Sqr_ sums them.
void distances(const Samples& s, const float* p, float* out) {
  const float *b = s.c[0].data(), *g = s.c[1].data(), *r = s.c[2].data();
  const int n = s.size();
  for (int i = 0; i < n; ++i) {
    const float t0 = b[i] - p[0], t1 = g[i] - p[1], t2 = r[i] - p[2];
    float d = 0.f;
    d += t0 * t0;
    d += t1 * t1;
    d += t2 * t2;
    out[i] = d;
  }
}

// cv::kmeans(samples, k, labels, {MAX_ITER, rounds, 0}, 1, KMEANS_PP_CENTERS) over the samples:
// k-means++ seeds (three tries a centre) from `rng`, then Lloyd's rounds; the last round moves the
// centres and leaves the labels. False where OpenCV throws.
bool kmeans3(const Samples& s, int k, int rounds, cv::RNG& rng, int* labels) {
  const int n = s.size();
  if (k <= 0 || n < k) return false;
  rounds = std::min(std::max(rounds, 2), 100);
  // One centre needs a single assignment and a single move: the first pass labels everything 0,
  // the second takes the mean.
  if (k == 1) rounds = 2;
  const double epsilon = double(FLT_EPSILON) * double(FLT_EPSILON);
  // Two sets of k centres, three floats each; the rounds swap them, so `old` keeps the previous
  // centres for measuring the move.
  std::vector<float> store(static_cast<size_t>(k) * 6);
  float *centres = store.data(), *old = centres + 3 * k;
  std::vector<int> counts(static_cast<size_t>(k));
  // Four rows of n floats for the seeding; the rounds below reuse the first two.
  std::vector<float> buffer(static_cast<size_t>(n) * 4);
  auto sample = [&s](int i, float* p) {
    for (int j = 0; j < 3; ++j) p[j] = s.c[j][size_t(i)];
  };
  {
    float *dist = buffer.data(), *best = dist + n, *tried = best + n, *d = tried + n;
    std::vector<int> chosen(static_cast<size_t>(k));
    // The number, kind and order of the draws from `rng` must stay as they are: each moves the
    // generator on, and so changes whatever is drawn after it.
    chosen[0] = int(unsigned(rng) % unsigned(n));
    float p[3];
    sample(chosen[0], p);
    distances(s, p, dist);
    double sum = 0;
    for (int i = 0; i < n; ++i) sum += dist[i];
    for (int c = 1; c < k; ++c) {
      double bestSum = DBL_MAX;
      int bestCentre = -1;
      for (int t = 0; t < 3; ++t) {
        // Picks a sample with a chance in proportion to its squared distance from the nearest
        // centre so far. With distances 0, 4, 12 and a draw of 0.1, q starts at 1.6, stays there
        // after the first and falls to -2.4 at the second, so sample 1 is tried.
        double q = double(rng) * sum;
        int ci = 0;
        for (; ci < n - 1; ++ci) {
          q -= dist[ci];
          if (q <= 0) break;
        }
        sample(ci, p);
        distances(s, p, d);
        for (int i = 0; i < n; ++i) tried[i] = dist[i] < d[i] ? dist[i] : d[i];  // std::min(d, dist)
        double sumTried = 0;
        int i = 0;
        // Eight floats are added as floats before they join the double. Another grouping would
        // round differently and could let another try win.
        for (; i + 7 < n; i += 8)
          sumTried += tried[i + 0] + tried[i + 1] + tried[i + 2] + tried[i + 3] + tried[i + 4] + tried[i + 5] +
                      tried[i + 6] + tried[i + 7];
        for (; i < n; ++i) sumTried += tried[i];
        // Of equal tries the first stays. The swap keeps the winner's distances in `best` and
        // frees the other row for the next try.
        if (sumTried < bestSum) {
          bestSum = sumTried, bestCentre = ci;
          std::swap(best, tried);
        }
      }
      if (bestCentre < 0) return false;
      chosen[size_t(c)] = bestCentre;
      sum = bestSum;
      std::swap(dist, best);
    }
    // The seeds go to `old` because the first round opens with the swap that makes them the
    // centres.
    for (int c = 0; c < k; ++c) sample(chosen[size_t(c)], old + 3 * c);
  }
  float *least = buffer.data(), *d = least + n;
  for (int round = 0;;) {
    // The first pass moves nothing, so its shift is set too large to end the loop before any
    // labels exist. With 10 rounds the samples are labelled at most 9 times and the centres moved
    // at most 9 times.
    double shift = round == 0 ? DBL_MAX : 0.0;
    std::swap(centres, old);
    if (round > 0) {
      std::fill(centres, centres + 3 * k, 0.f);
      std::fill(counts.begin(), counts.end(), 0);
      for (int i = 0; i < n; ++i) {
        float* c = centres + 3 * labels[i];
        for (int j = 0; j < 3; ++j) c[j] += s.c[j][size_t(i)];
        ++counts[size_t(labels[i])];
      }
      // Until the division further down, `centres` holds sums, not means. That is why the largest
      // cluster's mean is worked out apart, and why a sample changes cluster by leaving one sum
      // and joining the other. As n >= k, an empty cluster means that the largest has at least two
      // samples, so it is not emptied in turn.
      for (int c = 0; c < k; ++c) {
        if (counts[size_t(c)] != 0) continue;
        // An empty cluster takes the point farthest from the largest one's centre.
        int largest = 0;
        for (int c1 = 1; c1 < k; ++c1)
          if (counts[size_t(largest)] < counts[size_t(c1)]) largest = c1;
        // Starting from 0 and accepting equal distances finds a sample even where the whole
        // cluster has one colour; of equals the last is taken.
        double farthestDist = 0;
        int farthest = -1;
        float* base = centres + 3 * largest;
        float middle[3];
        const float by = 1.f / counts[size_t(largest)];
        for (int j = 0; j < 3; ++j) middle[j] = base[j] * by;
        distances(s, middle, d);
        for (int i = 0; i < n; ++i)
          if (labels[i] == largest && farthestDist <= d[i]) farthestDist = d[i], farthest = i;
        --counts[size_t(largest)];
        ++counts[size_t(c)];
        labels[farthest] = c;
        float* own = centres + 3 * c;
        for (int j = 0; j < 3; ++j) base[j] -= s.c[j][size_t(farthest)], own[j] += s.c[j][size_t(farthest)];
      }
      for (int c = 0; c < k; ++c) {
        float* centre = centres + 3 * c;
        if (counts[size_t(c)] == 0) return false;
        const float by = 1.f / counts[size_t(c)];
        for (int j = 0; j < 3; ++j) centre[j] *= by;
        double moved = 0;
        for (int j = 0; j < 3; ++j) {
          const double t = centre[j] - old[3 * c + j];
          moved += t * t;
        }
        // The largest squared move of a centre, hence the squared epsilon it is compared with.
        shift = std::max(shift, moved);
      }
    }
    if (++round == rounds || shift <= epsilon) break;
    // Each sample to its nearest centre (the first of equals).
    std::fill(least, least + n, std::numeric_limits<float>::infinity());
    for (int c = 0; c < k; ++c) {
      distances(s, centres + 3 * c, d);
      for (int i = 0; i < n; ++i) {
        const bool nearer = d[i] < least[i];
        least[i] = nearer ? d[i] : least[i];
        labels[i] = nearer ? c : labels[i];
      }
    }
  }
  return true;
}

}  // namespace

bool VZPlateCut::cutOnce(const cv::Mat& bgr, cv::Mat& mask) {
  // The mask is indexed as one flat array, so it must be continuous; the picture is read row by
  // row and may be a part of a larger one.
  LQ_EXPECTS(bgr.type() == CV_8UC3 && mask.type() == CV_8UC1 && mask.size() == bgr.size() && mask.isContinuous());
  const int rows = bgr.rows, cols = bgr.cols, n = rows * cols;
  const uchar* m = mask.ptr<uchar>(0);
  std::vector<double> colour(static_cast<size_t>(n) * 3);
  Samples sides[2];  // background, foreground
  for (auto& side : sides)
    for (auto& c : side.c) c.reserve(size_t(n));
  for (int y = 0; y < rows; ++y) {
    const uchar* p = bgr.ptr<uchar>(y);
    for (int x = 0; x < cols; ++x) {
      const int i = y * cols + x;
      for (int k = 0; k < 3; ++k) colour[size_t(i) * 3 + k] = p[3 * x + k];
      sides[isBackground(m[i]) ? 0 : 1].add(p + 3 * x);
    }
  }
  if (sides[0].size() == 0 || sides[1].size() == 0) return false;

  // The first models: k-means over each side's colours.
  Mixture models[2];  // background, foreground
  for (int side = 0; side < 2; ++side) {
    const Samples& samples = sides[side];
    const int count = samples.size();
    std::vector<int> labels(static_cast<size_t>(count));
    // A side with fewer than five pixels gets one cluster a pixel: with 3 pixels k is 3, and
    // components 3 and 4 stay at weight 0.
    if (!kmeans3(samples, std::min(kComponents, count), kMeansRounds, cv::theRNG(), labels.data())) return false;
    Mixture& g = models[side];
    g.beginLearning();
    for (int i = 0; i < count; ++i) {
      const double v[3] = {samples.c[0][size_t(i)], samples.c[1][size_t(i)], samples.c[2][size_t(i)]};
      g.add(labels[size_t(i)], v);
    }
    if (!g.endLearning()) return false;
  }
  // Its round: each pixel given to its likeliest component, the models learnt again.
  {
    std::vector<uchar> component(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
      component[size_t(i)] = uchar(models[isBackground(m[i]) ? 0 : 1].likeliest(&colour[size_t(i) * 3]));
    models[0].beginLearning(), models[1].beginLearning();
    for (int i = 0; i < n; ++i) models[isBackground(m[i]) ? 0 : 1].add(component[size_t(i)], &colour[size_t(i) * 3]);
    if (!models[0].endLearning() || !models[1].endLearning()) return false;
  }

  // How much neighbours differ, on average over the whole picture.
  auto distance = [&colour](int a, int b) {
    const double* p = &colour[size_t(a) * 3];
    const double* q = &colour[size_t(b) * 3];
    const double u = p[0] - q[0], v = p[1] - q[1], w = p[2] - q[2];
    return u * u + v * v + w * w;
  };
  // Looking only left and up meets each pair of neighbours once.
  double beta = 0;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cols; ++x) {
      const int i = y * cols + x;
      if (x > 0) beta += distance(i, i - 1);
      if (y > 0 && x > 0) beta += distance(i, i - cols - 1);
      if (y > 0) beta += distance(i, i - cols);
      if (y > 0 && x < cols - 1) beta += distance(i, i - cols + 1);
    }
  // One over twice the mean difference. The divisor counts the pairs: 3 columns by 2 rows give 24
  // - 9 - 6 + 2 = 11, which is 4 across, 3 down and 4 diagonal. With a mean of 100, beta is 0.005
  // and a link across a difference of 100 weighs 50 * exp(-0.5), about 30. A flat picture gets 0,
  // so its links keep their full weight.
  beta = beta <= std::numeric_limits<double>::epsilon()
             ? 0
             : 1.f / (2 * beta / (4 * cols * rows - 3 * cols - 3 * rows + 2));
  const double diagonal = kGamma / std::sqrt(2.0f);

  // The graph over the unknown pixels: their links to the two sides (a fixed neighbour's link
  // counted to its side) and to each other.
  std::vector<int> node(static_cast<size_t>(n), -1);
  int nodes = 0;
  for (int i = 0; i < n; ++i)
    if (m[i] == cv::GC_PR_BGD || m[i] == cv::GC_PR_FGD) node[size_t(i)] = nodes++;
  // Nothing to decide, but the generator has already moved on as for a full cut.
  if (nodes == 0) return true;
  std::vector<double> source(static_cast<size_t>(nodes)), sink(static_cast<size_t>(nodes));
  for (int i = 0; i < n; ++i)
    if (node[size_t(i)] >= 0) {
      const double* c = &colour[size_t(i) * 3];
      // A pixel that ends as background cuts its source link and so pays for fitting the
      // background model badly; the sink link does the same for the foreground. A density above 1
      // makes a cost negative, which does no harm, as only the difference of the two decides.
      source[size_t(node[size_t(i)])] = -std::log(models[0].density(c));
      sink[size_t(node[size_t(i)])] = -std::log(models[1].density(c));
    }
  // Each pixel links to at most four earlier neighbours, and each link is stored as two edges,
  // hence room for 8 a node.
  cv::detail::GCGraph<double> graph(unsigned(nodes), unsigned(8 * nodes));
  for (int v = 0; v < nodes; ++v) graph.addVtx();
  bool linked = false;
  auto link = [&](int a, int b, double w) {
    const int na = node[size_t(a)], nb = node[size_t(b)];
    if (na >= 0 && nb >= 0) {
      graph.addEdges(na, nb, w, w);
      linked = true;
    } else {
      // Only one end is unknown here, as the calls below skip pairs with both ends fixed. Beside a
      // sure foreground pixel the weight joins the source link, so it is paid exactly when the
      // unknown pixel goes to the background.
      const int unknown = na >= 0 ? na : nb;
      (m[na >= 0 ? b : a] == cv::GC_FGD ? source : sink)[size_t(unknown)] += w;
    }
  };
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cols; ++x) {
      const int i = y * cols + x;
      const bool own = node[size_t(i)] >= 0;
      if (x > 0 && (own || node[size_t(i - 1)] >= 0)) link(i, i - 1, kGamma * std::exp(-beta * distance(i, i - 1)));
      if (x > 0 && y > 0 && (own || node[size_t(i - cols - 1)] >= 0))
        link(i, i - cols - 1, diagonal * std::exp(-beta * distance(i, i - cols - 1)));
      if (y > 0 && (own || node[size_t(i - cols)] >= 0))
        link(i, i - cols, kGamma * std::exp(-beta * distance(i, i - cols)));
      if (x < cols - 1 && y > 0 && (own || node[size_t(i - cols + 1)] >= 0))
        link(i, i - cols + 1, diagonal * std::exp(-beta * distance(i, i - cols + 1)));
    }
  // The terminal weights go in only now, because the loop above was still adding the fixed
  // neighbours' links to them.
  for (int v = 0; v < nodes; ++v) graph.addTermWeights(v, source[size_t(v)], sink[size_t(v)]);
  if (linked) graph.maxFlow();
  for (int i = 0; i < n; ++i) {
    const int v = node[size_t(i)];
    if (v < 0) continue;
    // (Without links between them, each pixel goes where its own links put it, as the flow would.)
    const bool plate = linked ? graph.inSourceSegment(v) : !(source[size_t(v)] - sink[size_t(v)] < 0);
    // A tie between the two costs goes to the foreground. The label stays a probable one, so the
    // pixel remains open to a later cut.
    mask.data[i] = plate ? cv::GC_PR_FGD : cv::GC_PR_BGD;
  }
  return true;
}
