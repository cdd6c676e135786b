#include "dsp/ExactLog10.h"

#include "dsp/ExactMathLanes.h"

#include <cmath>
#include <cstdint>

// glibc's log10 (unchanged since fdlibm) splits x into 2^k m with m in [0.5, 2) and adds k log10(2) in two
// parts to log10(e) log(m); its log (since 2.28) takes m near 1 through one polynomial and elsewhere
// reduces m by a table entry c near it, log(m) = log1p(m / c - 1) + log(c); on x86-64 that log runs a
// version compiled with fused multiply-adds wherever the processor has FMA and AVX2 (the wrapper itself
// fuses nothing). The same steps below, with the same constants and the same operations in the same order
// and fusing, give the same bits on every positive normal input; anything else goes to the library. As
// for the exp, the library is checked once when the engine loads, and used for everything where it
// differs.

namespace korvo
{
namespace
{
void libraryLog10OfEach(double* values, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        values[i] = std::log10(values[i]);
}

#if defined(KORVO_EXACT_MATH_IN_LANES)
// 1 / c and log(c) for the 128 intervals that split [0x1.6p-1, 0x1.6p0) evenly in their bits, as the
// library holds them (printed by tools/exactmath/log-table.sh).
alignas(64) constexpr std::uint64_t kReciprocalAndLog[256] = {
    0x3ff734f0c3e0de9f, 0xbfd7cc7f79e69000, 0x3ff713786a2ce91f, 0xbfd76feec20d0000, 0x3ff6f26008fab5a0,
    0xbfd713e31351e000, 0x3ff6d1a61f138c7d, 0xbfd6b85b38287800, 0x3ff6b1490bc5b4d1, 0xbfd65d5590807800,
    0x3ff69147332f0cba, 0xbfd602d076180000, 0x3ff6719f18224223, 0xbfd5a8ca86909000, 0x3ff6524f99a51ed9,
    0xbfd54f4356035000, 0x3ff63356aa8f24c4, 0xbfd4f637c36b4000, 0x3ff614b36b9ddc14, 0xbfd49da7fda85000,
    0x3ff5f66452c65c4c, 0xbfd445923989a800, 0x3ff5d867b5912c4f, 0xbfd3edf439b0b800, 0x3ff5babccb5b90de,
    0xbfd396ce448f7000, 0x3ff59d61f2d91a78, 0xbfd3401e17bda000, 0x3ff5805612465687, 0xbfd2e9e2ef468000,
    0x3ff56397cee76bd3, 0xbfd2941b3830e000, 0x3ff54725e2a77f93, 0xbfd23ec58cda8800, 0x3ff52aff42064583,
    0xbfd1e9e129279000, 0x3ff50f22dbb2bddf, 0xbfd1956d2b48f800, 0x3ff4f38f4734ded7, 0xbfd141679ab9f800,
    0x3ff4d843cfde2840, 0xbfd0edd094ef9800, 0x3ff4bd3ec078a3c8, 0xbfd09aa518db1000, 0x3ff4a27fc3e0258a,
    0xbfd047e65263b800, 0x3ff4880524d48434, 0xbfcfeb224586f000, 0x3ff46dce1b192d0b, 0xbfcf474a7517b000,
    0x3ff453d9d3391854, 0xbfcea4443d103000, 0x3ff43a2744b4845a, 0xbfce020d44e9b000, 0x3ff420b54115f8fb,
    0xbfcd60a22977f000, 0x3ff40782da3ef4b1, 0xbfccc00104959000, 0x3ff3ee8f5d57fe8f, 0xbfcc202956891000,
    0x3ff3d5d9a00b4ce9, 0xbfcb81178d811000, 0x3ff3bd60c010c12b, 0xbfcae2c9ccd3d000, 0x3ff3a5242b75dab8,
    0xbfca45402e129000, 0x3ff38d22cd9fd002, 0xbfc9a877681df000, 0x3ff3755bc5847a1c, 0xbfc90c6d69483000,
    0x3ff35dce49ad36e2, 0xbfc87120a645c000, 0x3ff34679984dd440, 0xbfc7d68fb4143000, 0x3ff32f5cceffcb24,
    0xbfc73cb83c627000, 0x3ff3187775a10d49, 0xbfc6a39a9b376000, 0x3ff301c8373e3990, 0xbfc60b3154b7a000,
    0x3ff2eb4ebb95f841, 0xbfc5737d76243000, 0x3ff2d50a0219a9d1, 0xbfc4dc7b8fc23000, 0x3ff2bef9a8b7fd2a,
    0xbfc4462c51d20000, 0x3ff2a91c7a0c1bab, 0xbfc3b08abc830000, 0x3ff293726014b530, 0xbfc31b996b490000,
    0x3ff27dfa5757a1f5, 0xbfc2875490a44000, 0x3ff268b39b1d3bbf, 0xbfc1f3b9f879a000, 0x3ff2539d838ff5bd,
    0xbfc160c8252ca000, 0x3ff23eb7aac9083b, 0xbfc0ce7f57f72000, 0x3ff22a012ba940b6, 0xbfc03cdc49fea000,
    0x3ff2157996cc4132, 0xbfbf57bdbc4b8000, 0x3ff201201dd2fc9b, 0xbfbe370896404000, 0x3ff1ecf4494d480b,
    0xbfbd17983ef94000, 0x3ff1d8f5528f6569, 0xbfbbf9674ed8a000, 0x3ff1c52311577e7c, 0xbfbadc79202f6000,
    0x3ff1b17c74cb26e9, 0xbfb9c0c3e7288000, 0x3ff19e010c2c1ab6, 0xbfb8a646b372c000, 0x3ff18ab07bb670bd,
    0xbfb78d01b3ac0000, 0x3ff1778a25efbcb6, 0xbfb674f145380000, 0x3ff1648d354c31da, 0xbfb55e0e6d878000,
    0x3ff151b990275fdd, 0xbfb4485cdea1e000, 0x3ff13f0ea432d24c, 0xbfb333d94d6aa000, 0x3ff12c8b7210f9da,
    0xbfb22079f8c56000, 0x3ff11a3028ecb531, 0xbfb10e4698622000, 0x3ff107fbda8434af, 0xbfaffa6c6ad20000,
    0x3ff0f5ee0f4e6bb3, 0xbfadda8d4a774000, 0x3ff0e4065d2a9fce, 0xbfabbcece4850000, 0x3ff0d244632ca521,
    0xbfa9a1894012c000, 0x3ff0c0a77ce2981a, 0xbfa788583302c000, 0x3ff0af2f83c636d1, 0xbfa5715e67d68000,
    0x3ff09ddb98a01339, 0xbfa35c8a49658000, 0x3ff08cabaf52e7df, 0xbfa149e364154000, 0x3ff07b9f2f4e28fb,
    0xbf9e72c082eb8000, 0x3ff06ab58c358f19, 0xbf9a55f152528000, 0x3ff059eea5ecf92c, 0xbf963d62cf818000,
    0x3ff04949cdd12c90, 0xbf9228fb8caa0000, 0x3ff038c6c6f0ada9, 0xbf8c317b20f90000, 0x3ff02865137932a9,
    0xbf8419355daa0000, 0x3ff0182427ea7348, 0xbf781203c2ec0000, 0x3ff008040614b195, 0xbf60040979240000,
    0x3fefe01ff726fa1a, 0x3f6feff384900000, 0x3fefa11cc261ea74, 0x3f87dc41353d0000, 0x3fef6310b081992e,
    0x3f93cea3c4c28000, 0x3fef25f63ceeadcd, 0x3f9b9fc114890000, 0x3feee9c8039113e7, 0x3fa1b0d8ce110000,
    0x3feeae8078cbb1ab, 0x3fa58a5bd001c000, 0x3fee741aa29d0c9b, 0x3fa95c8340d88000, 0x3fee3a91830a99b5,
    0x3fad276aef578000, 0x3fee01e009609a56, 0x3fb07598e598c000, 0x3fedca01e577bb98, 0x3fb253f5e30d2000,
    0x3fed92f20b7c9103, 0x3fb42edd8b380000, 0x3fed5cac66fb5cce, 0x3fb606598757c000, 0x3fed272caa5ede9d,
    0x3fb7da76356a0000, 0x3fecf26e3e6b2ccd, 0x3fb9ab434e1c6000, 0x3fecbe6da2a77902, 0x3fbb78c7bb0d6000,
    0x3fec8b266d37086d, 0x3fbd431332e72000, 0x3fec5894bd5d5804, 0x3fbf0a3171de6000, 0x3fec26b533bb9f8c,
    0x3fc067152b914000, 0x3febf583eeece73f, 0x3fc147858292b000, 0x3febc4fd75db96c1, 0x3fc2266ecdca3000,
    0x3feb951e0c864a28, 0x3fc303d7a6c55000, 0x3feb65e2c5ef3e2c, 0x3fc3dfc33c331000, 0x3feb374867c9888b,
    0x3fc4ba366b7a8000, 0x3feb094b211d304a, 0x3fc5933928d1f000, 0x3feadbe885f2ef7e, 0x3fc66acd2418f000,
    0x3feaaf1d31603da2, 0x3fc740f8ec669000, 0x3fea82e63fd358a7, 0x3fc815c0f51af000, 0x3fea5740ef09738b,
    0x3fc8e92954f68000, 0x3fea2c2a90ab4b27, 0x3fc9bb3602f84000, 0x3fea01a01393f2d1, 0x3fca8bed1c2c0000,
    0x3fe9d79f24db3c1b, 0x3fcb5b515c01d000, 0x3fe9ae2505c7b190, 0x3fcc2967ccbcc000, 0x3fe9852ef297ce2f,
    0x3fccf635d5486000, 0x3fe95cbaeea44b75, 0x3fcdc1bd3446c000, 0x3fe934c69de74838, 0x3fce8c01b8cfe000,
    0x3fe90d4f2f6752e6, 0x3fcf5509c0179000, 0x3fe8e6528effd79d, 0x3fd00e6c121fb800, 0x3fe8bfce9fcc007c,
    0x3fd071b80e93d000, 0x3fe899c0dabec30e, 0x3fd0d46b9e867000, 0x3fe87427aa2317fb, 0x3fd13687334bd000,
    0x3fe84f00acb39a08, 0x3fd1980d67234800, 0x3fe82a49e8653e55, 0x3fd1f8ffe0cc8000, 0x3fe8060195f40260,
    0x3fd2595fd7636800, 0x3fe7e22563e0a329, 0x3fd2b9300914a800, 0x3fe7beb377dcb5ad, 0x3fd3187210436000,
    0x3fe79baa679725c2, 0x3fd377266dec1800, 0x3fe77907f2170657, 0x3fd3d54ffbaf3000, 0x3fe756cadbd6130c,
    0x3fd432eee32fe000,
};

// log(2) in two parts (the first with trailing zeros, so that k times it is exact), and log1p(r) - r on
// the table's intervals.
constexpr double kLn2High = 0x1.62e42fefa3800p-1, kLn2Low = 0x1.ef35793c76730p-45;
constexpr double kA[5] = { -0x1.0000000000001p-1, 0x1.555555551305bp-2, -0x1.fffffffeb4590p-3, 0x1.999b324f10111p-3,
                           -0x1.55575e506c89fp-3 };
// log1p(r) for m = 1 + r near 1: r - r^2 / 2 + r^3 (b1 + r b2 + ...).
constexpr double kB[11] = { -0x1.0000000000000p-1, 0x1.5555555555577p-2, -0x1.ffffffffffdcbp-3, 0x1.999999995dd0cp-3,
                            -0x1.55555556745a7p-3, 0x1.24924a344de30p-3, -0x1.fffffa4423d65p-4, 0x1.c7184282ad6cap-4,
                            -0x1.999eb43b068ffp-4, 0x1.78182f7afd085p-4, -0x1.5521375d145cdp-4 };
// log10(2) in two parts, and log10(e).
constexpr double kLog10Of2High = 0x1.34413509f6000p-2, kLog10Of2Low = 0x1.9fef311f12b36p-42;
constexpr double kLog10OfE = 0x1.bcb7b1526e50ep-2;

// Bits of m where the polynomial near 1 takes over: [1 - 2^-4, 1 + 0x1.09p-4).
constexpr long long kNearOneFrom = 0x3fee000000000000, kNearOneTo = 0x3ff1090000000000;
// The bits of the table's first interval's start.
constexpr long long kTableStart = 0x3fe6000000000000;

using exactmath::broadcast;

// log(m) for m in [0.5, 2) away from 1, through the table.
__attribute__((target("avx2,fma"))) __m256d logThroughTable(__m256i m) noexcept
{
    const auto [entry, kd, z] = exactmath::reduceByTable(m, kTableStart, 2);
    const auto [reciprocal, logC] = exactmath::pairsAt(kReciprocalAndLog, entry);

    const __m256d r = _mm256_fmadd_pd(z, reciprocal, broadcast(-1.0));
    const __m256d w = _mm256_fmadd_pd(kd, broadcast(kLn2High), logC);
    const __m256d hi = _mm256_add_pd(w, r);
    const __m256d lo = _mm256_fmadd_pd(kd, broadcast(kLn2Low), _mm256_add_pd(_mm256_sub_pd(w, hi), r));
    const __m256d r2 = _mm256_mul_pd(r, r);
    const __m256d p = _mm256_fmadd_pd(_mm256_fmadd_pd(r, broadcast(kA[4]), broadcast(kA[3])), r2,
                                      _mm256_fmadd_pd(r, broadcast(kA[2]), broadcast(kA[1])));
    return _mm256_add_pd(_mm256_fmadd_pd(_mm256_mul_pd(r, r2), p, _mm256_fmadd_pd(r2, broadcast(kA[0]), lo)), hi);
}

// log(m) for m near 1, through the polynomial; the r^2 / 2 term in two parts for its accuracy.
__attribute__((target("avx2,fma"))) __m256d logNearOne(__m256d m) noexcept
{
    const __m256d r = _mm256_sub_pd(m, broadcast(1.0));
    const __m256d r2 = _mm256_mul_pd(r, r);
    const __m256d a = _mm256_fmadd_pd(r2, broadcast(kB[3]), _mm256_fmadd_pd(r, broadcast(kB[2]), broadcast(kB[1])));
    const __m256d b = _mm256_fmadd_pd(r2, broadcast(kB[6]), _mm256_fmadd_pd(r, broadcast(kB[5]), broadcast(kB[4])));
    const __m256d r3 = _mm256_mul_pd(r, r2);
    const __m256d c =
        _mm256_fmadd_pd(r3, broadcast(kB[10]),
                        _mm256_fmadd_pd(r2, broadcast(kB[9]), _mm256_fmadd_pd(r, broadcast(kB[8]), broadcast(kB[7]))));
    const __m256d q = _mm256_fmadd_pd(_mm256_fmadd_pd(c, r3, b), r3, a);

    const __m256d rShifted = _mm256_fmadd_pd(r, broadcast(0x1p27), r);
    const __m256d rHigh = _mm256_fnmadd_pd(broadcast(0x1p27), r, rShifted);
    const __m256d rLow = _mm256_sub_pd(r, rHigh);
    const __m256d rHigh2 = _mm256_mul_pd(rHigh, rHigh);
    const __m256d hi = _mm256_fmadd_pd(rHigh2, broadcast(kB[0]), r);
    __m256d lo = _mm256_fmadd_pd(rHigh2, broadcast(kB[0]), _mm256_sub_pd(r, hi));
    lo = _mm256_fmadd_pd(_mm256_mul_pd(broadcast(kB[0]), rLow), _mm256_add_pd(r, rHigh), lo);
    const __m256d y = _mm256_add_pd(hi, _mm256_fmadd_pd(q, r3, lo));
    // log(1) is +0, as the library gives it.
    return _mm256_andnot_pd(_mm256_cmp_pd(m, broadcast(1.0), _CMP_EQ_OQ), y);
}

__attribute__((target("avx2,fma"))) void fourAtATime(double* values) noexcept
{
    const __m256d x = _mm256_loadu_pd(values);
    const __m256i bits = _mm256_castpd_si256(x);
    if (!exactmath::everyLane(exactmath::positiveNormal(bits)))
    {
        libraryLog10OfEach(values, 4);
        return;
    }

    // x = 2^k m with m in [1, 2), or for k < 0 with m in [0.5, 1) and k + 1 counted instead.
    const __m256i k = _mm256_sub_epi64(_mm256_srli_epi64(bits, 52), _mm256_set1_epi64x(1023));
    const __m256i below = _mm256_srli_epi64(k, 63); // 1 where k < 0
    const __m256i counted = _mm256_add_epi64(k, below);
    const __m256d y = exactmath::smallIntegers(counted);
    const __m256i m = _mm256_or_si256(_mm256_and_si256(bits, _mm256_set1_epi64x(0x000fffffffffffff)),
                                      _mm256_slli_epi64(_mm256_sub_epi64(_mm256_set1_epi64x(0x3ff), below), 52));

    const __m256i nearOne = exactmath::inRange(m, kNearOneFrom, kNearOneTo);
    const int nearLanes = _mm256_movemask_pd(_mm256_castsi256_pd(nearOne));
    __m256d logM;
    if (nearLanes == 0)
        logM = logThroughTable(m);
    else if (nearLanes == 0xf)
        logM = logNearOne(_mm256_castsi256_pd(m));
    else
        logM = _mm256_blendv_pd(logThroughTable(m), logNearOne(_mm256_castsi256_pd(m)), _mm256_castsi256_pd(nearOne));

    const __m256d sum =
        _mm256_add_pd(_mm256_mul_pd(logM, broadcast(kLog10OfE)), _mm256_mul_pd(y, broadcast(kLog10Of2Low)));
    _mm256_storeu_pd(values, _mm256_add_pd(sum, _mm256_mul_pd(y, broadcast(kLog10Of2High))));
}

__attribute__((target("avx2,fma"))) void inLanes(double* values, int count) noexcept
{
    exactmath::inGroupsOfFour(values, count, 1.5, fourAtATime);
}

// Inputs on which a library with other constants, another order of operations or other fusing gives
// other bits somewhere: the limiter's range near and above full scale, both of the log's paths, and
// magnitudes from the smallest normal number to the largest.
bool chooseLanes() noexcept
{
    if (!exactmath::libraryRunsItsFusedVersions())
        return false;
    double inputs[exactmath::kMostChecked];
    exactmath::CheckInputs spread;
    for (int i = 0; i < exactmath::kMostChecked; ++i)
    {
        const double unit = spread.unit();
        inputs[i] = i % 2 == 0 ? 0.5 + 1.5 * unit : std::ldexp(0.5 + unit, spread.below(2044) - 1021);
    }
    return exactmath::sameBitsAsTheLibrary(inputs, exactmath::kMostChecked, inLanes,
                                           [](double x) { return std::log10(x); });
}

// Decided when the engine is loaded, never on the audio thread; false (the library) until then.
const bool lanesChosen = chooseLanes();
#endif
} // namespace

void exactLog10(double* values, int count) noexcept
{
#if defined(KORVO_EXACT_MATH_IN_LANES)
    if (lanesChosen)
    {
        inLanes(values, count);
        return;
    }
#endif
    libraryLog10OfEach(values, count);
}

bool exactLog10IsVectorised() noexcept
{
#if defined(KORVO_EXACT_MATH_IN_LANES)
    return lanesChosen;
#else
    return false;
#endif
}
} // namespace korvo
