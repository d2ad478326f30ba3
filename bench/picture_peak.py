#!/usr/bin/python3
"""Peak memory of reading large WebP and TIFF pictures through the slide
decoder, each in a process of its own.

    bench/picture_peak.py --build build/release [--before OTHER_BUILD] [--pixels 2400]

Makes a photograph-like picture of 4032 × 3024 (a smooth field of colour with
grain, as a phone's photo is) with Pillow, and from it the files people bring:
WebP lossy, lossless and with alpha written by cwebp, and LZW TIFF of 8 bits
(Pillow) and 16 bits with horizontal differencing (libtiff's raw2tiff). Each
is read by bench_picture_peak at the given longer side; the peak is the growth
of the process's resident peak (VmHWM) over what it held once the file was
read. `--before` runs the same program of another build beside it.
Debian packages: webp, libtiff-tools, python3-pil.
"""

import argparse
import os
import random
import subprocess
import sys
import tempfile

from PIL import Image, ImageChops

SIZE = (4032, 3024)


def photograph():
    random.seed(7)
    coarse = Image.new("RGB", (24, 18))
    coarse.putdata([tuple(random.randrange(30, 226) for _ in range(3)) for _ in range(24 * 18)])
    field = coarse.resize(SIZE, Image.Resampling.BICUBIC)
    grain = Image.effect_noise(SIZE, 12).convert("RGB")
    return ImageChops.add(field, grain, scale=1.0, offset=-128)


def run(*arguments):
    arguments = [str(a) for a in arguments]
    result = subprocess.run(arguments, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"{' '.join(arguments)} failed:\n{result.stderr}")
    return result.stdout


def make(folder):
    photo = photograph()
    png = os.path.join(folder, "photo.png")
    photo.save(png, compress_level=1)
    translucent = photo.copy()
    translucent.putalpha(Image.radial_gradient("L").resize(SIZE))
    png_alpha = os.path.join(folder, "translucent.png")
    translucent.save(png_alpha, compress_level=1)
    raw = os.path.join(folder, "photo.raw")
    data = photo.tobytes()
    samples = bytearray(2 * len(data))
    samples[0::2] = data
    samples[1::2] = data
    with open(raw, "wb") as file:
        file.write(samples)

    pictures = []

    def add(name, path):
        pictures.append((name, path))

    add("WebP lossy (cwebp -q 80)", os.path.join(folder, "lossy.webp"))
    run("cwebp", "-quiet", "-q", "80", png, "-o", pictures[-1][1])
    add("WebP lossless (cwebp -lossless)", os.path.join(folder, "lossless.webp"))
    run("cwebp", "-quiet", "-lossless", "-z", "1", png, "-o", pictures[-1][1])
    add("WebP lossy with alpha (cwebp -q 80)", os.path.join(folder, "alpha.webp"))
    run("cwebp", "-quiet", "-q", "80", png_alpha, "-o", pictures[-1][1])
    add("TIFF LZW, 8-bit RGB (Pillow)", os.path.join(folder, "lzw.tif"))
    photo.save(pictures[-1][1], compression="tiff_lzw")
    add("TIFF LZW, 16-bit RGB (raw2tiff)", os.path.join(folder, "lzw-16.tif"))
    run("raw2tiff", "-w", SIZE[0], "-l", SIZE[1], "-b", 3, "-d", "short", "-M", "-p", "rgb", "-c", "lzw:2",
        raw, pictures[-1][1])
    return pictures


def measure(program, path, pixels):
    fields = run(program, path, pixels).split()
    return fields[0], int(fields[1])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True)
    parser.add_argument("--before")
    parser.add_argument("--pixels", type=int, default=2400)
    arguments = parser.parse_args()
    builds = [("after", arguments.build)]
    if arguments.before:
        builds.insert(0, ("before", arguments.before))
    with tempfile.TemporaryDirectory() as folder:
        pictures = make(folder)
        header = "| picture | file |" + "".join(f" {name}: result | {name}: peak |" for name, _ in builds)
        print(header)
        print("|---|---:|" + "---|---:|" * len(builds))
        for name, path in pictures:
            row = f"| {name} | {os.path.getsize(path) / 1e6:.1f} MB |"
            for _, build in builds:
                outcome, peak = measure(os.path.join(build, "bench", "bench_picture_peak"), path, arguments.pixels)
                row += f" {outcome.replace('x', ' × ')} | {peak / 1e6:.1f} MB |"
            print(row)


if __name__ == "__main__":
    main()
