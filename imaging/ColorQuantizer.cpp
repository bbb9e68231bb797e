/*
 * Reduces a 24-bit picture to few colours in two independent steps. The first counts the distinct
 * colours, feeds them with their counts into an octree whose levels follow the bits of red, green
 * and blue, folds light branches together and averages what each leaf gathered. The second walks
 * the picture row by row, picks the nearest palette entry for each pixel and carries the remaining
 * error to pixels not yet visited. A caller normally passes the colours from the first as the
 * palette of the second.
 */
#include "imaging/ColorQuantizer.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace {

// Nodes refer to each other by index into FNodes, -1 meaning no child. The sums are weighted by
// pixel count and stay 0 in an inner node until it is merged.
struct TOctreeNode {
  std::array<int, 8> Children{-1, -1, -1, -1, -1, -1, -1, -1};
  std::uint64_t R = 0, G = 0, B = 0, Count = 0;
  bool Leaf = false;
};

class TOctree {
public:
  explicit TOctree(int Depth) : FDepth(std::clamp(Depth, 1, 8)), FReducible(std::size_t(FDepth)) {
    FNodes.emplace_back();
    FReducible[0].push_back(0);  // the root: merged last, down to one colour
  }

  // Walks down one bit of each channel per level, creating nodes as needed, and books the colour
  // at the leaf it reaches. A merged node is a leaf too and ends the walk early.
  void Add(std::uint32_t Rgb, std::uint64_t Count) {
    const unsigned R = (Rgb >> 16) & 255, G = (Rgb >> 8) & 255, B = Rgb & 255;
    int Node = 0;
    for (int Level = 0; Level < FDepth && !FNodes[std::size_t(Node)].Leaf; ++Level) {
      const int Shift = 7 - Level;
      // 0xFF8000 at level 0 has top bits 1, 1 and 0, so it goes to slot 4 + 2 + 0 = 6.
      const int Slot = int(((R >> Shift) & 1) << 2 | ((G >> Shift) & 1) << 1 | ((B >> Shift) & 1));
      int Child = FNodes[std::size_t(Node)].Children[std::size_t(Slot)];
      if (Child < 0) {
        // The parent is looked up again by index after the append, because growing FNodes may move
        // its nodes and leave a reference dangling.
        Child = int(FNodes.size());
        FNodes.emplace_back();
        FNodes[std::size_t(Node)].Children[std::size_t(Slot)] = Child;
        if (Level + 1 == FDepth) {
          FNodes[std::size_t(Child)].Leaf = true;
          ++FLeaves;
        } else {
          FReducible[std::size_t(Level + 1)].push_back(Child);
        }
      }
      Node = Child;
    }
    TOctreeNode& N = FNodes[std::size_t(Node)];
    N.R += R * Count;
    N.G += G * Count;
    N.B += B * Count;
    N.Count += Count;
  }

  // Merges branches at the deepest level that has any, least used first.
  void ReduceTo(int MaxLeaves) {
    while (FLeaves > MaxLeaves) {
      // Deeper levels are used up before a higher one is touched, so the branches merged here have
      // only leaves below them.
      int Level = FDepth - 1;
      while (Level > 0 && FReducible[std::size_t(Level)].empty()) --Level;
      std::vector<int>& List = FReducible[std::size_t(Level)];
      if (List.empty())
        break;
      auto Weight = [this](int Node) { return Subtotal(Node); };
      // Sorted heaviest first, so the lightest branch sits at the back, where pop_back is cheap.
      // Merging one branch does not change the weight of the others in the list.
      std::sort(List.begin(), List.end(), [&](int A, int B) { return Weight(A) > Weight(B); });
      while (FLeaves > MaxLeaves && !List.empty()) {
        Merge(List.back());
        List.pop_back();
      }
    }
  }

  std::vector<TARGB> Colors() const {
    std::vector<TARGB> Out;
    Collect(0, Out);
    return Out;
  }

private:
  std::uint64_t Subtotal(int Node) const {
    const TOctreeNode& N = FNodes[std::size_t(Node)];
    std::uint64_t Total = N.Count;
    if (!N.Leaf)
      for (int C : N.Children)
        if (C >= 0) Total += Subtotal(C);
    return Total;
  }

  // Folds the whole branch below Node into Node.
  void Merge(int Node) {
    // The reference survives the recursion because merging adds no nodes; folded children merely
    // become unreachable.
    TOctreeNode& N = FNodes[std::size_t(Node)];
    if (N.Leaf)
      return;
    int Removed = 0;
    for (int C : N.Children)
      if (C >= 0) {
        Merge(C);
        const TOctreeNode& Ch = FNodes[std::size_t(C)];
        N.R += Ch.R;
        N.G += Ch.G;
        N.B += Ch.B;
        N.Count += Ch.Count;
        ++Removed;
      }
    N.Children.fill(-1);
    N.Leaf = true;
    // Three leaves folded into one change the count by -2, a single child by 0. One merge can
    // remove up to seven leaves, so the result may hold fewer colours than allowed.
    FLeaves += 1 - Removed;
  }

  void Collect(int Node, std::vector<TARGB>& Out) const {
    const TOctreeNode& N = FNodes[std::size_t(Node)];
    if (N.Leaf) {
      // Adding half the count rounds to nearest: a sum of 5 over 2 pixels gives (5 + 1) / 2 = 3.
      if (N.Count)
        Out.push_back(MakeARGB(255, std::uint8_t((N.R + N.Count / 2) / N.Count),
                               std::uint8_t((N.G + N.Count / 2) / N.Count), std::uint8_t((N.B + N.Count / 2) / N.Count)));
      return;
    }
    for (int C : N.Children)
      if (C >= 0) Collect(C, Out);
  }

  int FDepth;
  std::vector<TOctreeNode> FNodes;
  std::vector<std::vector<int>> FReducible;  // inner nodes by level
  int FLeaves = 0;
};

inline std::uint32_t PixelRgb(const std::uint8_t* P) { return std::uint32_t(P[2]) << 16 | std::uint32_t(P[1]) << 8 | P[0]; }

}  // namespace

std::vector<TARGB> OctreeQuantize(const TBitmap24& Img, int MaxColors, int ColorBits) {
  if (MaxColors <= 0)
    return {};
  const std::size_t Pixels = std::size_t(Img.Width) * std::size_t(Img.Height);
  std::unordered_map<std::uint32_t, std::uint64_t> Histogram;
  std::vector<std::uint32_t> Order;
  for (std::size_t i = 0; i < Pixels && i * 3 + 2 < Img.Bits.size(); ++i) {
    const std::uint32_t C = PixelRgb(&Img.Bits[i * 3]);
    // Order records first appearances, so the result does not depend on the hash map's iteration
    // order.
    if (Histogram[C]++ == 0)
      Order.push_back(C);
  }
  if (Order.size() <= std::size_t(MaxColors)) {
    std::vector<TARGB> Out;
    for (std::uint32_t C : Order) Out.push_back(0xFF000000 | C);
    return Out;
  }
  TOctree Tree(ColorBits);
  for (std::uint32_t C : Order)
    Tree.Add(C, Histogram[C]);
  Tree.ReduceTo(MaxColors);
  return Tree.Colors();
}

std::vector<int> FloydSteinbergReduce(const TBitmap24& Img, const std::vector<TARGB>& Palette) {
  const int W = Img.Width, H = Img.Height;
  std::vector<int> Out(std::size_t(W) * std::size_t(H), 0);
  // Without a palette or with too few picture bytes, the indices stay all 0.
  if (Palette.empty() || W <= 0 || H <= 0 || Img.Bits.size() < Out.size() * 3)
    return Out;
  std::unordered_map<std::uint32_t, int> Nearest;
  auto Closest = [&](int R, int G, int B) {
    const std::uint32_t Key = std::uint32_t(R) << 16 | std::uint32_t(G) << 8 | std::uint32_t(B);
    auto [It, New] = Nearest.try_emplace(Key, 0);
    if (New) {
      // The start value exceeds the largest possible distance, 3 * 255 * 255 = 195075. The strict
      // comparison below lets the lower index win a tie.
      int Best = 0, BestDist = 1 << 30;
      for (std::size_t i = 0; i < Palette.size(); ++i) {
        const int dR = R - int((Palette[i] >> 16) & 255), dG = G - int((Palette[i] >> 8) & 255),
                  dB = B - int(Palette[i] & 255);
        const int D = dR * dR + dG * dG + dB * dB;
        if (D < BestDist) {
          BestDist = D;
          Best = int(i);
        }
      }
      It->second = Best;
    }
    return It->second;
  };
  // Errors in 1/16 units for the current and the next row (one spare cell each side).
  std::vector<std::array<int, 3>> Cur(std::size_t(W) + 2), Next(std::size_t(W) + 2);
  for (int Y = 0; Y < H; ++Y) {
    // After the swap Next still holds the errors of the row just finished, which must not be
    // counted again.
    std::fill(Next.begin(), Next.end(), std::array<int, 3>{0, 0, 0});
    for (int X = 0; X < W; ++X) {
      const std::uint8_t* P = &Img.Bits[(std::size_t(Y) * W + X) * 3];
      int Want[3];
      for (int c = 0; c < 3; ++c)
        Want[c] = std::clamp(int(P[2 - c]) + Cur[std::size_t(X) + 1][std::size_t(c)] / 16, 0, 255);
      const int I = Closest(Want[0], Want[1], Want[2]);
      Out[std::size_t(Y) * W + X] = I;
      const int Got[3] = {int((Palette[std::size_t(I)] >> 16) & 255), int((Palette[std::size_t(I)] >> 8) & 255),
                          int(Palette[std::size_t(I)] & 255)};
      for (int c = 0; c < 3; ++c) {
        // The error is measured from the clamped value, so what clamping cut off is not passed on.
        // An E of 32 adds 224, 96, 160 and 32 sixteenths, that is 14, 6, 10 and 2. Pixel X owns
        // cell X + 1, so shares crossing an edge land in the spare cells.
        const int E = Want[c] - Got[c];
        Cur[std::size_t(X) + 2][std::size_t(c)] += E * 7;
        Next[std::size_t(X)][std::size_t(c)] += E * 3;
        Next[std::size_t(X) + 1][std::size_t(c)] += E * 5;
        Next[std::size_t(X) + 2][std::size_t(c)] += E;
      }
    }
    std::swap(Cur, Next);
  }
  return Out;
}
