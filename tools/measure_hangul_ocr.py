#!/usr/bin/env python3
"""Measures how well the composed Hangul reads: each sentence is drawn 1:1, black on white, one
line per image, with the program's jamo font, read back by tesseract (its Korean model, page
segmentation mode 7: a single line) and compared with the text by edit distance, spaces left out.
Prints the character accuracy over all sentences.

Needs Debian's tesseract-ocr and tesseract-ocr-kor. With --reference-bdf FILE it measures a
precomposed 16-pixel KS C 5601 bitmap font in BDF form instead, for comparison (for example the
gulim16 font of xfonts-baekmuk, converted with pcf2bdf).

Usage: tools/measure_hangul_ocr.py [--verbose] [--reference-bdf FILE]
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import font_tools  # noqa: E402

SENTENCES = [
    "오늘은 날씨가 맑고 바람이 시원합니다",
    "우리는 아침마다 공원에서 산책을 합니다",
    "이 책은 도서관에서 빌려 온 것입니다",
    "어머니께서 맛있는 김치찌개를 끓이셨다",
    "학생들이 교실에서 조용히 공부하고 있다",
    "내일은 친구와 함께 영화를 보러 갈 거예요",
    "서울역에서 부산까지 기차로 세 시간 걸린다",
    "그는 매일 저녁 일기를 쓰는 습관이 있다",
    "한글은 세종대왕이 만든 우리의 글자이다",
    "봄이 오면 산과 들에 꽃이 가득 핀다",
    "컴퓨터 화면에 글자가 또렷하게 보인다",
    "작은 마을에 오래된 우체국이 하나 있었다",
    "동생은 피아노를 치고 나는 노래를 불렀다",
    "겨울에는 눈이 많이 와서 길이 미끄럽다",
    "할아버지는 젊은 시절 바다에서 일하셨다",
    "사람들은 광장에 모여 축제를 즐겼다",
    "여름 방학 동안 시골 외갓집에 다녀왔다",
    "새로운 규칙은 다음 주 월요일부터 적용된다",
    "그림을 그리는 것은 나의 오랜 취미이다",
    "맑은 물이 흐르는 계곡에서 발을 담갔다",
    "뒤뜰에 심은 사과나무에 열매가 열렸다",
    "빵집 앞에는 아침부터 줄이 길게 늘어섰다",
    "회의는 점심 식사 뒤에 다시 시작됩니다",
    "밤하늘에 별들이 반짝반짝 빛나고 있었다",
    "쥐와 고양이가 부엌에서 숨바꼭질을 했다",
    "삶은 달걀과 따뜻한 우유로 아침을 먹었다",
    "푸른 하늘 아래 넓은 들판이 펼쳐져 있다",
    "선생님의 설명을 듣고 문제를 쉽게 풀었다",
    "괜찮다고 말했지만 마음은 몹시 무거웠다",
    "흙 속에서 싹이 트고 잎이 돋아났다",
    "창밖으로 눈부신 햇살이 쏟아져 들어왔다",
    "시장에서 싱싱한 생선과 채소를 샀습니다",
    "그녀는 편지를 천천히 읽어 내려갔다",
    "다람쥐가 도토리를 물고 나무 위로 올라갔다",
    "우리 가족은 주말마다 등산을 간다",
    "비가 그치자 하늘에 무지개가 떴다",
    "이 식당의 냉면은 정말 시원하고 맛있다",
    "아이들은 운동장에서 공을 차며 뛰어놀았다",
    "늦은 밤까지 불이 켜진 창문이 보였다",
    "기차가 터널을 지나 바닷가 마을에 닿았다",
    "옆집 강아지가 밤새도록 짖어 댔다",
    "그는 낡은 자전거를 고쳐서 다시 탔다",
    "따뜻한 차 한 잔이 몸을 녹여 주었다",
    "시험 결과는 다음 달 초에 발표됩니다",
    "저녁노을이 강물 위에 붉게 번졌다",
    "책상 위에 연필과 지우개가 놓여 있다",
    "할머니는 손주에게 옛날이야기를 들려주셨다",
    "새벽 공기가 차가워서 옷을 두껍게 입었다",
    "우체부가 초인종을 눌러 소포를 건넸다",
    "가을이 되자 은행잎이 노랗게 물들었다",
    "친구의 생일 선물로 예쁜 꽃병을 골랐다",
    "배가 고파서 라면을 두 개나 끓여 먹었다",
    "그 노래를 들으면 어린 시절이 떠오른다",
    "바닷가 모래 위에 발자국이 길게 남았다",
    "회사 앞 횡단보도에서 신호를 기다렸다",
    "엄마는 부엌에서 된장국을 끓이고 계셨다",
    "박물관에는 오래된 도자기가 많이 있다",
    "언덕 너머로 해가 천천히 지고 있었다",
    "동네 서점에서 재미있는 소설을 찾았다",
    "꿈에서 깨어 보니 벌써 아침이었다",
]


def load_bdf(path):
    """The 16x16 cells of a KS C 5601 BDF font, by character."""
    cells = {}
    ascent = 14
    with open(path, encoding="latin-1") as f:
        lines = f.read().split("\n")
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.startswith("FONT_ASCENT"):
            ascent = int(line.split()[1])
        elif line.startswith("ENCODING"):
            encoding = int(line.split()[1])
        elif line.startswith("BBX"):
            bw, bh, bx, by = map(int, line.split()[1:])
        elif line == "BITMAP":
            rows = []
            i += 1
            while lines[i] != "ENDCHAR":
                rows.append(int(lines[i], 16))
                i += 1
            cell = [[0] * 16 for _ in range(16)]
            for r, value in enumerate(rows):
                for c in range(bw):
                    x, y = bx + c, ascent - (by + bh) + r
                    if value >> (((bw + 7) // 8) * 8 - 1 - c) & 1 and 0 <= x < 16 and 0 <= y < 16:
                        cell[y][x] = 1
            try:
                cells[bytes([0x80 | encoding >> 8, 0x80 | encoding & 0xFF]).decode("euc_kr")] = cell
            except UnicodeDecodeError:
                pass
        i += 1
    return cells


def edit_distance(a, b):
    previous = list(range(len(b) + 1))
    for i, ca in enumerate(a, 1):
        current = [i]
        for j, cb in enumerate(b, 1):
            current.append(min(previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (ca != cb)))
        previous = current
    return previous[-1]


def render(text, cell_of, path):
    width = sum(8 if ch == " " else 16 for ch in text) + 32
    canvas = font_tools.Canvas(width, 48)
    x = 16
    for ch in text:
        if ch == " ":
            x += 8
            continue
        canvas.bitmap(x, 16, cell_of(ch))
        x += 16
    canvas.save_png(path)


def main():
    verbose = "--verbose" in sys.argv
    if "--reference-bdf" in sys.argv:
        cell_of = load_bdf(sys.argv[sys.argv.index("--reference-bdf") + 1]).__getitem__
    else:
        cell_of = font_tools.Fonts().syllable
    total = errors = 0
    with tempfile.TemporaryDirectory() as directory:
        for n, sentence in enumerate(SENTENCES):
            path = os.path.join(directory, f"line{n}.png")
            render(sentence, cell_of, path)
            read = subprocess.run(["tesseract", path, "-", "-l", "kor", "--psm", "7"],
                                  capture_output=True, text=True, check=True).stdout.strip()
            expected, got = sentence.replace(" ", ""), read.replace(" ", "")
            distance = edit_distance(expected, got)
            total += len(expected)
            errors += distance
            if verbose:
                print(f"{distance:2d}  {sentence}  |  {read}")
    accuracy = 100 * (1 - errors / total)
    print(f"character accuracy {accuracy:.1f} % over {len(SENTENCES)} lines, {total} characters")


if __name__ == "__main__":
    main()
