#include "dsp/ExactPow.h"

#include "dsp/ExactMathLanes.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>

// glibc's pow (since 2.28) takes log(x) in two parts, hi + lo, from a table entry c near x (log(x) =
// k ln2 + log(c) + log1p(x / c - 1), each part carried with its rounding error), multiplies by y in two
// parts again, and hands both to its exp (the same as exp's, with the low part added to the reduced
// argument); on x86-64 it runs a version compiled with fused multiply-adds wherever the processor has FMA
// and AVX2. The same steps below, with the same constants and the same operations in the same order and
// fusing, give the same bits on the common path: x a positive normal number, y neither tiny nor huge, and
// the product y log(x) in [2^-54, 512) in magnitude. Everything else goes to the library, and as for the
// exp and the log10 the library is checked once when the plug-in loads, and used throughout where it
// differs.
#if defined(KORVO_EXACT_MATH_IN_LANES)
#include "dsp/ExactExpLanes.h"
#endif

namespace korvo
{
namespace
{
void libraryPowOfEach(double* values, int count, double exponent) noexcept
{
    for (int i = 0; i < count; ++i)
        values[i] = std::pow(values[i], exponent);
}

#if defined(KORVO_EXACT_MATH_IN_LANES)
// For 128 intervals that split [0x1.6955p-1, 0x1.6955p0) evenly in their bits: 1 / c, a pad, log(c) and
// the rest of log(c) beyond double precision, as the library holds them (tools/exactmath/pow-table.sh).
alignas(64) constexpr std::uint64_t kReciprocalAndLog[512] = {
    0x3ff6a00000000000, 0x0000000000000000, 0xbfd62c82f2b9c800, 0x3cfab42428375680, 0x3ff6800000000000,
    0x0000000000000000, 0xbfd5d1bdbf580800, 0xbd1ca508d8e0f720, 0x3ff6600000000000, 0x0000000000000000,
    0xbfd5767717455800, 0xbd2362a4d5b6506d, 0x3ff6400000000000, 0x0000000000000000, 0xbfd51aad872df800,
    0xbce684e49eb067d5, 0x3ff6200000000000, 0x0000000000000000, 0xbfd4be5f95777800, 0xbd041b6993293ee0,
    0x3ff6000000000000, 0x0000000000000000, 0xbfd4618bc21c6000, 0x3d13d82f484c84cc, 0x3ff5e00000000000,
    0x0000000000000000, 0xbfd404308686a800, 0x3cdc42f3ed820b3a, 0x3ff5c00000000000, 0x0000000000000000,
    0xbfd3a64c55694800, 0x3d20b1c686519460, 0x3ff5a00000000000, 0x0000000000000000, 0xbfd347dd9a988000,
    0x3d25594dd4c58092, 0x3ff5800000000000, 0x0000000000000000, 0xbfd2e8e2bae12000, 0x3d267b1e99b72bd8,
    0x3ff5600000000000, 0x0000000000000000, 0xbfd2895a13de8800, 0x3d15ca14b6cfb03f, 0x3ff5600000000000,
    0x0000000000000000, 0xbfd2895a13de8800, 0x3d15ca14b6cfb03f, 0x3ff5400000000000, 0x0000000000000000,
    0xbfd22941fbcf7800, 0xbd165a242853da76, 0x3ff5200000000000, 0x0000000000000000, 0xbfd1c898c1699800,
    0xbd1fafbc68e75404, 0x3ff5000000000000, 0x0000000000000000, 0xbfd1675cababa800, 0x3d1f1fc63382a8f0,
    0x3ff4e00000000000, 0x0000000000000000, 0xbfd1058bf9ae4800, 0xbd26a8c4fd055a66, 0x3ff4c00000000000,
    0x0000000000000000, 0xbfd0a324e2739000, 0xbd0c6bee7ef4030e, 0x3ff4a00000000000, 0x0000000000000000,
    0xbfd0402594b4d000, 0xbcf036b89ef42d7f, 0x3ff4a00000000000, 0x0000000000000000, 0xbfd0402594b4d000,
    0xbcf036b89ef42d7f, 0x3ff4800000000000, 0x0000000000000000, 0xbfcfb9186d5e4000, 0x3d0d572aab993c87,
    0x3ff4600000000000, 0x0000000000000000, 0xbfcef0adcbdc6000, 0x3d2b26b79c86af24, 0x3ff4400000000000,
    0x0000000000000000, 0xbfce27076e2af000, 0xbd172f4f543fff10, 0x3ff4200000000000, 0x0000000000000000,
    0xbfcd5c216b4fc000, 0x3d21ba91bbca681b, 0x3ff4000000000000, 0x0000000000000000, 0xbfcc8ff7c79aa000,
    0x3d27794f689f8434, 0x3ff4000000000000, 0x0000000000000000, 0xbfcc8ff7c79aa000, 0x3d27794f689f8434,
    0x3ff3e00000000000, 0x0000000000000000, 0xbfcbc286742d9000, 0x3d194eb0318bb78f, 0x3ff3c00000000000,
    0x0000000000000000, 0xbfcaf3c94e80c000, 0x3cba4e633fcd9066, 0x3ff3a00000000000, 0x0000000000000000,
    0xbfca23bc1fe2b000, 0xbd258c64dc46c1ea, 0x3ff3a00000000000, 0x0000000000000000, 0xbfca23bc1fe2b000,
    0xbd258c64dc46c1ea, 0x3ff3800000000000, 0x0000000000000000, 0xbfc9525a9cf45000, 0xbd2ad1d904c1d4e3,
    0x3ff3600000000000, 0x0000000000000000, 0xbfc87fa06520d000, 0x3d2bbdbf7fdbfa09, 0x3ff3400000000000,
    0x0000000000000000, 0xbfc7ab890210e000, 0x3d2bdb9072534a58, 0x3ff3400000000000, 0x0000000000000000,
    0xbfc7ab890210e000, 0x3d2bdb9072534a58, 0x3ff3200000000000, 0x0000000000000000, 0xbfc6d60fe719d000,
    0xbd10e46aa3b2e266, 0x3ff3000000000000, 0x0000000000000000, 0xbfc5ff3070a79000, 0xbd1e9e439f105039,
    0x3ff3000000000000, 0x0000000000000000, 0xbfc5ff3070a79000, 0xbd1e9e439f105039, 0x3ff2e00000000000,
    0x0000000000000000, 0xbfc526e5e3a1b000, 0xbd20de8b90075b8f, 0x3ff2c00000000000, 0x0000000000000000,
    0xbfc44d2b6ccb8000, 0x3d170cc16135783c, 0x3ff2c00000000000, 0x0000000000000000, 0xbfc44d2b6ccb8000,
    0x3d170cc16135783c, 0x3ff2a00000000000, 0x0000000000000000, 0xbfc371fc201e9000, 0x3cf178864d27543a,
    0x3ff2800000000000, 0x0000000000000000, 0xbfc29552f81ff000, 0xbd248d301771c408, 0x3ff2600000000000,
    0x0000000000000000, 0xbfc1b72ad52f6000, 0xbd2e80a41811a396, 0x3ff2600000000000, 0x0000000000000000,
    0xbfc1b72ad52f6000, 0xbd2e80a41811a396, 0x3ff2400000000000, 0x0000000000000000, 0xbfc0d77e7cd09000,
    0x3d0a699688e85bf4, 0x3ff2400000000000, 0x0000000000000000, 0xbfc0d77e7cd09000, 0x3d0a699688e85bf4,
    0x3ff2200000000000, 0x0000000000000000, 0xbfbfec9131dbe000, 0xbd2575545ca333f2, 0x3ff2000000000000,
    0x0000000000000000, 0xbfbe27076e2b0000, 0x3d2a342c2af0003c, 0x3ff2000000000000, 0x0000000000000000,
    0xbfbe27076e2b0000, 0x3d2a342c2af0003c, 0x3ff1e00000000000, 0x0000000000000000, 0xbfbc5e548f5bc000,
    0xbd1d0c57585fbe06, 0x3ff1c00000000000, 0x0000000000000000, 0xbfba926d3a4ae000, 0x3d253935e85baac8,
    0x3ff1c00000000000, 0x0000000000000000, 0xbfba926d3a4ae000, 0x3d253935e85baac8, 0x3ff1a00000000000,
    0x0000000000000000, 0xbfb8c345d631a000, 0x3d137c294d2f5668, 0x3ff1a00000000000, 0x0000000000000000,
    0xbfb8c345d631a000, 0x3d137c294d2f5668, 0x3ff1800000000000, 0x0000000000000000, 0xbfb6f0d28ae56000,
    0xbd269737c93373da, 0x3ff1600000000000, 0x0000000000000000, 0xbfb51b073f062000, 0x3d1f025b61c65e57,
    0x3ff1600000000000, 0x0000000000000000, 0xbfb51b073f062000, 0x3d1f025b61c65e57, 0x3ff1400000000000,
    0x0000000000000000, 0xbfb341d7961be000, 0x3d2c5edaccf913df, 0x3ff1400000000000, 0x0000000000000000,
    0xbfb341d7961be000, 0x3d2c5edaccf913df, 0x3ff1200000000000, 0x0000000000000000, 0xbfb16536eea38000,
    0x3d147c5e768fa309, 0x3ff1000000000000, 0x0000000000000000, 0xbfaf0a30c0118000, 0x3d2d599e83368e91,
    0x3ff1000000000000, 0x0000000000000000, 0xbfaf0a30c0118000, 0x3d2d599e83368e91, 0x3ff0e00000000000,
    0x0000000000000000, 0xbfab42dd71198000, 0x3d1c827ae5d6704c, 0x3ff0e00000000000, 0x0000000000000000,
    0xbfab42dd71198000, 0x3d1c827ae5d6704c, 0x3ff0c00000000000, 0x0000000000000000, 0xbfa77458f632c000,
    0xbd2cfc4634f2a1ee, 0x3ff0c00000000000, 0x0000000000000000, 0xbfa77458f632c000, 0xbd2cfc4634f2a1ee,
    0x3ff0a00000000000, 0x0000000000000000, 0xbfa39e87b9fec000, 0x3cf502b7f526feaa, 0x3ff0a00000000000,
    0x0000000000000000, 0xbfa39e87b9fec000, 0x3cf502b7f526feaa, 0x3ff0800000000000, 0x0000000000000000,
    0xbf9f829b0e780000, 0xbd2980267c7e09e4, 0x3ff0800000000000, 0x0000000000000000, 0xbf9f829b0e780000,
    0xbd2980267c7e09e4, 0x3ff0600000000000, 0x0000000000000000, 0xbf97b91b07d58000, 0xbd288d5493faa639,
    0x3ff0400000000000, 0x0000000000000000, 0xbf8fc0a8b0fc0000, 0xbcdf1e7cf6d3a69c, 0x3ff0400000000000,
    0x0000000000000000, 0xbf8fc0a8b0fc0000, 0xbcdf1e7cf6d3a69c, 0x3ff0200000000000, 0x0000000000000000,
    0xbf7fe02a6b100000, 0xbd19e23f0dda40e4, 0x3ff0200000000000, 0x0000000000000000, 0xbf7fe02a6b100000,
    0xbd19e23f0dda40e4, 0x3ff0000000000000, 0x0000000000000000, 0x0000000000000000, 0x0000000000000000,
    0x3ff0000000000000, 0x0000000000000000, 0x0000000000000000, 0x0000000000000000, 0x3fefc00000000000,
    0x0000000000000000, 0x3f80101575890000, 0xbd10c76b999d2be8, 0x3fef800000000000, 0x0000000000000000,
    0x3f90205658938000, 0xbd23dc5b06e2f7d2, 0x3fef400000000000, 0x0000000000000000, 0x3f98492528c90000,
    0xbd2aa0ba325a0c34, 0x3fef000000000000, 0x0000000000000000, 0x3fa0415d89e74000, 0x3d0111c05cf1d753,
    0x3feec00000000000, 0x0000000000000000, 0x3fa466aed42e0000, 0xbd2c167375bdfd28, 0x3fee800000000000,
    0x0000000000000000, 0x3fa894aa149fc000, 0xbd197995d05a267d, 0x3fee400000000000, 0x0000000000000000,
    0x3faccb73cdddc000, 0xbd1a68f247d82807, 0x3fee200000000000, 0x0000000000000000, 0x3faeea31c006c000,
    0xbd0e113e4fc93b7b, 0x3fede00000000000, 0x0000000000000000, 0x3fb1973bd1466000, 0xbd25325d560d9e9b,
    0x3feda00000000000, 0x0000000000000000, 0x3fb3bdf5a7d1e000, 0x3d2cc85ea5db4ed7, 0x3fed600000000000,
    0x0000000000000000, 0x3fb5e95a4d97a000, 0xbd2c69063c5d1d1e, 0x3fed400000000000, 0x0000000000000000,
    0x3fb700d30aeac000, 0x3cec1e8da99ded32, 0x3fed000000000000, 0x0000000000000000, 0x3fb9335e5d594000,
    0x3d23115c3abd47da, 0x3fecc00000000000, 0x0000000000000000, 0x3fbb6ac88dad6000, 0xbd1390802bf768e5,
    0x3feca00000000000, 0x0000000000000000, 0x3fbc885801bc4000, 0x3d2646d1c65aacd3, 0x3fec600000000000,
    0x0000000000000000, 0x3fbec739830a2000, 0xbd2dc068afe645e0, 0x3fec400000000000, 0x0000000000000000,
    0x3fbfe89139dbe000, 0xbd2534d64fa10afd, 0x3fec000000000000, 0x0000000000000000, 0x3fc1178e8227e000,
    0x3d21ef78ce2d07f2, 0x3febe00000000000, 0x0000000000000000, 0x3fc1aa2b7e23f000, 0x3d2ca78e44389934,
    0x3feba00000000000, 0x0000000000000000, 0x3fc2d1610c868000, 0x3d039d6ccb81b4a1, 0x3feb800000000000,
    0x0000000000000000, 0x3fc365fcb0159000, 0x3cc62fa8234b7289, 0x3feb400000000000, 0x0000000000000000,
    0x3fc4913d8333b000, 0x3d25837954fdb678, 0x3feb200000000000, 0x0000000000000000, 0x3fc527e5e4a1b000,
    0x3d2633e8e5697dc7, 0x3feae00000000000, 0x0000000000000000, 0x3fc6574ebe8c1000, 0x3d19cf8b2c3c2e78,
    0x3feac00000000000, 0x0000000000000000, 0x3fc6f0128b757000, 0xbd25118de59c21e1, 0x3feaa00000000000,
    0x0000000000000000, 0x3fc7898d85445000, 0xbd1c661070914305, 0x3fea600000000000, 0x0000000000000000,
    0x3fc8beafeb390000, 0xbd073d54aae92cd1, 0x3fea400000000000, 0x0000000000000000, 0x3fc95a5adcf70000,
    0x3d07f22858a0ff6f, 0x3fea000000000000, 0x0000000000000000, 0x3fca93ed3c8ae000, 0xbd28724350562169,
    0x3fe9e00000000000, 0x0000000000000000, 0x3fcb31d8575bd000, 0xbd0c358d4eace1aa, 0x3fe9c00000000000,
    0x0000000000000000, 0x3fcbd087383be000, 0xbd2d4bc4595412b6, 0x3fe9a00000000000, 0x0000000000000000,
    0x3fcc6ffbc6f01000, 0xbcf1ec72c5962bd2, 0x3fe9600000000000, 0x0000000000000000, 0x3fcdb13db0d49000,
    0xbd2aff2af715b035, 0x3fe9400000000000, 0x0000000000000000, 0x3fce530effe71000, 0x3cc212276041f430,
    0x3fe9200000000000, 0x0000000000000000, 0x3fcef5ade4dd0000, 0xbcca211565bb8e11, 0x3fe9000000000000,
    0x0000000000000000, 0x3fcf991c6cb3b000, 0x3d1bcbecca0cdf30, 0x3fe8c00000000000, 0x0000000000000000,
    0x3fd07138604d5800, 0x3cf89cdb16ed4e91, 0x3fe8a00000000000, 0x0000000000000000, 0x3fd0c42d67616000,
    0x3d27188b163ceae9, 0x3fe8800000000000, 0x0000000000000000, 0x3fd1178e8227e800, 0xbd2c210e63a5f01c,
    0x3fe8600000000000, 0x0000000000000000, 0x3fd16b5ccbacf800, 0x3d2b9acdf7a51681, 0x3fe8400000000000,
    0x0000000000000000, 0x3fd1bf99635a6800, 0x3d2ca6ed5147bdb7, 0x3fe8200000000000, 0x0000000000000000,
    0x3fd214456d0eb800, 0x3d0a87deba46baea, 0x3fe7e00000000000, 0x0000000000000000, 0x3fd2bef07cdc9000,
    0x3d2a9cfa4a5004f4, 0x3fe7c00000000000, 0x0000000000000000, 0x3fd314f1e1d36000, 0xbd28e27ad3213cb8,
    0x3fe7a00000000000, 0x0000000000000000, 0x3fd36b6776be1000, 0x3d116ecdb0f177c8, 0x3fe7800000000000,
    0x0000000000000000, 0x3fd3c25277333000, 0x3d183b54b606bd5c, 0x3fe7600000000000, 0x0000000000000000,
    0x3fd419b423d5e800, 0x3d08e436ec90e09d, 0x3fe7400000000000, 0x0000000000000000, 0x3fd4718dc271c800,
    0xbd2f27ce0967d675, 0x3fe7200000000000, 0x0000000000000000, 0x3fd4c9e09e173000, 0xbd2e20891b0ad8a4,
    0x3fe7000000000000, 0x0000000000000000, 0x3fd522ae0738a000, 0x3d2ebe708164c759, 0x3fe6e00000000000,
    0x0000000000000000, 0x3fd57bf753c8d000, 0x3d1fadedee5d40ef, 0x3fe6c00000000000, 0x0000000000000000,
    0x3fd5d5bddf596000, 0xbd0a0b2a08a465dc,
};

// log(2) in two parts, and log1p(r) - r - r^2 / 2 as a polynomial in r and a0 r (a0 = -1/2).
constexpr double kLn2High = 0x1.62e42fefa3800p-1, kLn2Low = 0x1.ef35793c76730p-45;
constexpr double kA[7] = { -0x1.0000000000000p-1, -0x1.5555555555560p-1, 0x1.0000000000006p-1, 0x1.999999959554ep-1,
                           -0x1.555555529a47ap-1, -0x1.2495b9b4845e9p0,  0x1.0002b8b263fc3p0 };
constexpr long long kTableStart = 0x3fe6955500000000;

using namespace exactexp;
using exactmath::broadcast;

// pow(x, y) for four positive normal x and one y; `exponentOfProduct` receives the biased exponent of
// y log(x), by which the caller sees whether the rest of the way was the common path.
__attribute__((target("avx2,fma"))) __m256d fourOnThePath(__m256i xBits, __m256d y, __m256i& exponentOfProduct) noexcept
{
    // log(x) = k ln2 + log(c) + log1p(r), r = x / c - 1 with x = 2^k z.
    const auto [entry, kd, z] = exactmath::reduceByTable(xBits, kTableStart, 4);
    const __m256d reciprocal = exactmath::pairsAt(kReciprocalAndLog, entry).first;
    const auto [logC, logCRest] = exactmath::pairsAt(kReciprocalAndLog + 2, entry);

    const __m256d r = _mm256_fmadd_pd(z, reciprocal, broadcast(-1.0));
    const __m256d t1 = _mm256_fmadd_pd(kd, broadcast(kLn2High), logC);
    const __m256d t2 = _mm256_add_pd(t1, r);
    const __m256d lo1 = _mm256_fmadd_pd(kd, broadcast(kLn2Low), logCRest);
    const __m256d lo2 = _mm256_add_pd(_mm256_sub_pd(t1, t2), r);
    const __m256d ar = _mm256_mul_pd(r, broadcast(kA[0]));
    const __m256d ar2 = _mm256_mul_pd(r, ar);
    const __m256d ar3 = _mm256_mul_pd(r, ar2);
    const __m256d hi = _mm256_add_pd(t2, ar2);
    const __m256d lo3 = _mm256_fmsub_pd(ar, r, ar2);
    const __m256d lo4 = _mm256_add_pd(_mm256_sub_pd(t2, hi), ar2);
    const __m256d inner = _mm256_fmadd_pd(_mm256_fmadd_pd(r, broadcast(kA[6]), broadcast(kA[5])), ar2,
                                          _mm256_fmadd_pd(r, broadcast(kA[4]), broadcast(kA[3])));
    const __m256d p = _mm256_fmadd_pd(ar2, inner, _mm256_fmadd_pd(r, broadcast(kA[2]), broadcast(kA[1])));
    const __m256d lo = _mm256_fmadd_pd(ar3, p, _mm256_add_pd(_mm256_add_pd(_mm256_add_pd(lo1, lo2), lo3), lo4));
    const __m256d logHigh = _mm256_add_pd(hi, lo);
    const __m256d logLow = _mm256_add_pd(_mm256_sub_pd(hi, logHigh), lo);

    // y log(x) = high + low.
    const __m256d high = _mm256_mul_pd(y, logHigh);
    const __m256d low = _mm256_fmadd_pd(y, logLow, _mm256_fmsub_pd(logHigh, y, high));
    exponentOfProduct = exactmath::biasedExponent(high);
    return expOnThePath<true>(high, low);
}

__attribute__((target("avx2,fma"))) void fourAtATime(double* values, double exponent) noexcept
{
    const __m256i bits = _mm256_castpd_si256(_mm256_loadu_pd(values));
    if (exactmath::everyLane(exactmath::positiveNormal(bits)))
    {
        __m256i exponentOfProduct;
        const __m256d result = fourOnThePath(bits, broadcast(exponent), exponentOfProduct);
        // The product's magnitude in [2^-54, 512), where exp takes its common path.
        if (exactmath::everyLane(exactmath::inRange(exponentOfProduct, kLowestExponent, kFirstExponentAbove)))
        {
            _mm256_storeu_pd(values, result);
            return;
        }
    }
    libraryPowOfEach(values, 4, exponent);
}

__attribute__((target("avx2,fma"))) void inLanes(double* values, int count, double exponent) noexcept
{
    exactmath::inGroupsOfFour(values, count, 0.5, [exponent](double* group) { fourAtATime(group, exponent); });
}

// Inputs on which a library with other constants, another order of operations or other fusing gives
// other bits somewhere: the tape stop's speeds (x in (0, 1], y = 0.95) and bases and exponents far from
// them.
bool chooseLanes() noexcept
{
    if (!exactmath::libraryRunsItsFusedVersions())
        return false;
    constexpr int kEach = exactmath::kMostChecked / 2;
    double inputs[kEach];
    exactmath::CheckInputs spread;
    for (const double exponent : { 0.95, 2.5, -0.3 })
    {
        for (int i = 0; i < kEach; ++i)
        {
            const double unit = spread.unit();
            inputs[i] = i % 2 == 0 ? unit : std::ldexp(0.5 + unit, spread.below(64) - 32);
        }
        const auto ours = [exponent](double* values, int count) { inLanes(values, count, exponent); };
        const auto library = [exponent](double x) { return std::pow(x, exponent); };
        if (!exactmath::sameBitsAsTheLibrary(inputs, kEach, ours, library))
            return false;
    }
    return true;
}

// Decided when the plug-in is loaded, never on the audio thread; false (the library) until then.
const bool lanesChosen = chooseLanes();

// An exponent the common path takes: its biased exponent in [0x3be, 0x43e).
bool exponentOnThePath(double exponent) noexcept
{
    std::uint64_t bits;
    std::memcpy(&bits, &exponent, sizeof bits);
    const auto biased = static_cast<unsigned>((bits >> 52) & 0x7ff);
    return biased >= 0x3be && biased < 0x43e;
}
#endif
} // namespace

void exactPow(double* values, int count, double exponent) noexcept
{
#if defined(KORVO_EXACT_MATH_IN_LANES)
    if (lanesChosen && exponentOnThePath(exponent))
    {
        inLanes(values, count, exponent);
        return;
    }
#endif
    libraryPowOfEach(values, count, exponent);
}

bool exactPowIsVectorised() noexcept
{
#if defined(KORVO_EXACT_MATH_IN_LANES)
    return lanesChosen;
#else
    return false;
#endif
}
} // namespace korvo
